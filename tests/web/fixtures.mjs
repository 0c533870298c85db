// The browser test files' shared helpers (support.mjs), with whatever they
// leave behind cleaned up once the tests have run.
import { after } from "node:test";
import { cleanUp } from "./support.mjs";

after(cleanUp);

export * from "./support.mjs";
