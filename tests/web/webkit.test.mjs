// The page's browser tests in WebKitGTK (browsers.mjs says what it skips and why).
process.env.HOROSKOP_BROWSER = "webkit";
await import("./web.test.mjs");
