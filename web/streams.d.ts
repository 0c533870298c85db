// What the type checker's own description of the browser lacks.
declare class DecompressionStream implements GenericTransformStream {
  constructor(format: "gzip" | "deflate" | "deflate-raw");
  readonly readable: ReadableStream<Uint8Array>;
  readonly writable: WritableStream<BufferSource>;
}
