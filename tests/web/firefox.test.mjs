// The page's browser tests in Firefox ESR (browsers.mjs says what it skips and why).
process.env.HOROSKOP_BROWSER = "firefox";
await import("./web.test.mjs");
