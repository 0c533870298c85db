// What the page knows of the program's screen.
export const screen = { width: 640, height: 480, textRows: 30 };
export const mainScreen = {
  categories: 10,
  firstSentenceRow: 2,
  summaryRow: 12,
  personRows: [18, 19, 20, 22],
  tickerRow: 28,
  labels: { title: 10, firstBanner: 11, secondBanner: 12, deleteKey: 13, deleteHint: 14 },
};
export const personalDataFile = { name: "daten.vga", signLine: 3 };
export const signNames = ["Wassermann", "Fische", "Widder", "Stier", "Zwilling", "Krebs", "L\x94we", "Jungfrau",
  "Waage", "Skorpion", "Sch\x81tze", "Steinbock"];
export const pictureFiles = ["herz.vga", "beruf.vga", "frei.vga", "haus.vga", "schiff.vga", "schule.vga", "kkk.vga",
  "recht.vga", "geld.vga", "klee.vga"];
export const messageFile = "water.vga";
