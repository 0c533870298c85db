// What the browser test files share: the day shown, the entry typed, the
// runner's screens for them, servers and folders that are cleaned up at the
// end, and the page's own views read back.
import { rmSync } from "node:fs";
import { after } from "node:test";
import { serveSite } from "./serve.mjs";
import { dataDirectory, launchBrowser, openPage, runSim, siteCopy, temporaryDirectory } from "./support.mjs";

// Today, which the site's data always covers (they start a year before the build).
const now = new Date();
export const today = { year: now.getFullYear(), month: now.getMonth() + 1, day: now.getDate() };
// A day beyond the site's sign data: no record for it.
export const farDay = { year: now.getFullYear() + 30, month: 6, day: 15 };
// Anna Müller, born 15 March 1970: Fische, the second sign.
export const entryKeys = "Anna\rMüller\r15.03.1970\rJ";

const cleanups = [];
after(() => {
  for (const cleanup of cleanups.reverse()) cleanup();
});

export function temporary(prefix) {
  const directory = temporaryDirectory(prefix);
  cleanups.push(() => rmSync(directory, { recursive: true, force: true }));
  return directory;
}

// A copy of the site's data (or of another site's) for one run of the runner.
export function data(root) {
  const directory = dataDirectory(root);
  cleanups.push(() => rmSync(directory, { recursive: true, force: true }));
  return directory;
}

export function siteCopyInto() {
  const copy = siteCopy();
  cleanups.push(() => rmSync(copy, { recursive: true, force: true }));
  return copy;
}

// A server for a site folder that counts what it sends; `answer` may answer
// a request itself (see serveSite).
export async function serve(root, answer) {
  const requests = [];
  const server = await serveSite(root, 0, (path, bytes) => requests.push({ path, bytes }), answer);
  let open = true;
  const stop = () => {
    if (!open) return;
    open = false;
    server.closeAllConnections();
    server.close();
  };
  cleanups.push(stop);
  return { origin: `http://127.0.0.1:${server.address().port}`, requests, stop };
}

// The runner's entry form and main screen for today, made once.
let made = null;
export function screens() {
  if (!made) {
    made = {
      form: runSim({ directory: data(), date: today, keys: "", seconds: 2 }).screen,
      main: runSim({ directory: data(), date: today, keys: entryKeys, seconds: 10 }).screen,
    };
  }
  return made;
}

export const pause = (milliseconds) => new Promise((resume) => setTimeout(resume, milliseconds));

// A browser of its own (a fresh profile unless one is given) with a page
// open on today's date, for `run`, closed afterwards.
export async function withPage(run, profile = temporary("profile-")) {
  const browser = await launchBrowser(profile);
  try {
    return await run(await openPage(browser, today), browser);
  } finally {
    await browser.close();
  }
}
