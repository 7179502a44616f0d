// The staff view's files as the game reaches them (window.__mireloFiles): tables downloaded as
// they are (UTF-8 with its byte-order mark), a guide opened in a tab of its own, and the report
// printed from a frame of its own, where the browser's print dialog also saves it as a PDF.

import { byId } from "./dom.js";
import { REPORT_FRAME_TEXT } from "./page_constants.js";

// How long a download's address stays valid: long enough for the browser to have taken it.
const KEEP_ADDRESS_MS = 60000;

// Downloads blob as a file named name.
export function downloadBlob(blob, name) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), KEEP_ADDRESS_MS);
}

// The report's page with its style sheet of this page's build.
export function reportPage(html, versioned) {
  return html.replace('href="report.css"', `href="${versioned("report.css")}"`);
}

export function pageFiles(versioned) {
  return {
    download(name, bytes, type) {
      downloadBlob(new Blob([bytes], { type }), name);
    },
    // A page of the site (a guide) in a tab of its own, without an opener.
    open(address) {
      window.open(address, "_blank", "noopener");
    },
    print(html) {
      byId("report-frame")?.remove();
      const frame = document.createElement("iframe");
      frame.id = "report-frame";
      frame.title = REPORT_FRAME_TEXT;
      frame.className = "report-frame";
      frame.addEventListener("load", () => {
        const shown = frame.contentWindow;
        // The font first, so the pages print in the game's type.
        shown.document.fonts.ready.then(() => shown.print());
      }, { once: true });
      frame.srcdoc = reportPage(html, versioned);
      document.body.append(frame);
    },
  };
}
