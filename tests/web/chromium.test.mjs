// The page's browser tests in Debian's chromium (browsers.mjs says what it skips and why).
process.env.HOROSKOP_BROWSER = "chromium";
await import("./web.test.mjs");
