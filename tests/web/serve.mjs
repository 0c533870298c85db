// A static file server for the built site, for people trying the page and for
// the browser tests: files only, no listing, nothing outside the site's folder.
import { createServer } from "node:http";
import { createHash } from "node:crypto";
import { readFile, stat } from "node:fs/promises";
import { basename, dirname, extname, join, normalize, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".vga": "application/octet-stream",
  ".gz": "application/gzip",
};

// Scripts that a browser's driver cannot run before a page's own (see
// browsers.mjs) go into each page as its first script, from a file of
// their own that the page's security policy allows; the service worker is
// told the changed page's size and checksum, so it keeps that page.
const preloadName = "horoskop-test-preload.js";
const withPreload = (html) => html.replace(/(<meta charset="utf-8">)/, `$1\n<script src="${preloadName}"></script>`);

async function withPreloads(file, body, preloads) {
  if (!preloads.length) return body;
  if (extname(file) === ".html") return Buffer.from(withPreload(body.toString("utf8")));
  if (basename(file) !== "sw.js") return body;
  const original = await readFile(join(dirname(file), "index.html"));
  const page = Buffer.from(withPreload(original.toString("utf8")));
  const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");
  return Buffer.from(body.toString("utf8").replace(sha256(original), sha256(page))
    .replace(new RegExp(`(size: (?:Number\\(")?)${original.length}\\b`), `$1${page.length}`));
}

// Serves `root` on 127.0.0.1:`port` (0: any free port); `onRequest` sees each
// request's path and the bytes sent for it; `answer(path, request, response)`,
// when given, may answer a request itself (a server that fails on purpose)
// and returns true when it did; `preloads` are the scripts to run first in
// every page.
export function serveSite(root, port, onRequest = () => {}, answer = () => false, preloads = []) {
  const base = resolve(root);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    if (await answer(path, request, response)) {
      onRequest(path, 0);
      return;
    }
    if (preloads.length && path.endsWith(`/${preloadName}`)) {
      const body = Buffer.from(preloads.join("\n"));
      response.writeHead(200, { "Content-Type": types[".js"], "Content-Length": body.length, "Cache-Control": "no-cache" });
      response.end(body);
      onRequest(path, body.length);
      return;
    }
    let file = normalize(join(base, path));
    if (file !== base && !file.startsWith(base + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      if ((await stat(file)).isDirectory()) file = join(file, "index.html");
      const body = await withPreloads(file, await readFile(file), preloads);
      response.writeHead(200, {
        "Content-Type": types[extname(file)] || "application/octet-stream",
        "Content-Length": body.length,
        "Cache-Control": "no-cache",
      });
      response.end(request.method === "HEAD" ? undefined : body);
      onRequest(path, body.length);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      onRequest(path, 0);
    }
  });
  return new Promise((done) => server.listen(port, "127.0.0.1", () => done(server)));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const root = process.argv[2] || ".";
  const port = Number(process.env.PORT || process.argv[3] || 8080);
  const server = await serveSite(root, port);
  console.log(`The page is served on http://127.0.0.1:${server.address().port}/ (Ctrl+C ends)`);
}
