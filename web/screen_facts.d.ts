// The shape of screen_facts.js, the module the build writes from the
// program's own tables (tools/page_facts).
export interface Screen {
  width: number;
  height: number;
  textRows: number;
}
export interface MainScreen {
  categories: number;
  categoryLabels: string[];
  categoryNames: string[];
  hundredPercentValue: number;
  firstSentenceRow: number;
  summaryRow: number;
  personRows: number[];
  tickerRow: number;
  labels: { title: number; firstBanner: number; secondBanner: number; deleteKey: number; deleteHint: number };
}
export const screen: Screen;
export const mainScreen: MainScreen;
export const personalDataFile: { name: string; signLine: number };
export const signNames: string[];
export const pictureFiles: string[];
export const messageFile: string;
