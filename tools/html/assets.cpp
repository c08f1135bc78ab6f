/*
 * Keeps the page's style sheet and script as constants and builds the policy from their SHA-256
 * hashes. The same constants feed the accessors and the policy, so an edit to either text changes
 * its hash with it. The page must put the texts between its tags byte for byte, the line end that
 * opens each raw string included: a browser hashes what stands there and ignores a style or script
 * whose hash differs.
 */
#include "html/assets.h"

#include <nettle/base64.h>
#include <nettle/sha2.h>

#include <array>

namespace sevranto::html {

namespace {

// Flags are told apart by their mark (a triangle, one or two) and their
// words, the colours only add to them; the page prints in black and white.
constexpr std::string_view style = R"css(
:root{color-scheme:light;font-family:"DejaVu Sans",Verdana,sans-serif;color:#111;background:#fff}
body{margin:1em 1.5em}
h1{font-size:1.5em;margin:.2em 0}h2{font-size:1.2em;margin:1.2em 0 .4em}
dl.facts{display:grid;grid-template-columns:repeat(auto-fill,minmax(14em,1fr));gap:.2em 1.2em;margin:.5em 0}
dl.facts div{display:flex;justify-content:space-between;border-bottom:1px solid #ccc}
dt{font-weight:normal}dd{margin:0;font-variant-numeric:tabular-nums;font-weight:bold}
table{border-collapse:collapse;font-size:.78em;font-variant-numeric:tabular-nums}
th,td{border:1px solid #bbb;padding:.1em .25em;text-align:right;white-space:nowrap}
th{background:#222;color:#fff;font-weight:normal}
th button{all:unset;cursor:pointer}
th button:focus-visible{outline:2px solid #fc0;outline-offset:2px}
th[aria-sort=ascending] button::after{content:" \25B2"}th[aria-sort=descending] button::after{content:" \25BC"}
td.text,th.text{text-align:left}
.f{font-size:.75em;margin-left:.1em}
.rise{background:#fff3a8}.rise2{background:#f2b8f0}.fall{background:#c8f0f4}.fall2{background:#9fb8ff}.loss{background:#a8e6a0}
.legend{font-size:.85em}.legend li{margin:.1em 0}
.wrap{overflow-x:auto}
.charts{display:grid;grid-template-columns:repeat(auto-fill,minmax(600px,1fr));gap:1em}
figure{margin:0;border:1px solid #ccc;padding:.4em}
figcaption{font-weight:bold}
.note{font-style:italic;margin:.2em 0}
.vh{position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);white-space:nowrap}
svg .missing{fill:#999;text-decoration:line-through}
svg{display:block;max-width:100%;height:auto;font-size:11px}
svg text{fill:#111}
.grid{stroke:#ddd;stroke-width:1}
.axis{stroke:#444;stroke-width:1}
.price{fill:none;stroke:#111;stroke-width:2.5}
.pt{fill:#111}.pt.day{fill:#fff;stroke:#111;stroke-width:2}
.ref{stroke-width:1.5;fill:none}
.ref.buy{stroke:#0050a0}.ref.even{stroke:#a03000;stroke-dasharray:8 4}.ref.below{stroke:#006030;stroke-dasharray:2 3}
.dow{fill:none;stroke:#111;stroke-width:2}
.bar{fill:#7a8aa0}.bar.today{fill:#334}
.avg{stroke:#a03000;stroke-width:1.5;stroke-dasharray:8 4}
.share{fill:#52606f}
.sep{stroke:#999;stroke-dasharray:3 3}
@media print{
body{margin:0;max-width:none}
table{font-size:6.5pt}th{background:#fff;color:#000;border-bottom:2px solid #000}
thead{display:table-header-group}tr{break-inside:avoid}
.wrap{overflow:visible}
figure,.chart{break-inside:avoid;page-break-inside:avoid}
.charts{display:block}figure{margin:0 0 .5em}
}
)css";

// A cell gives its sort value in data-v. A cell without one stays last in both directions; in a
// column of class text values are compared as words, elsewhere as numbers, and ties fall back to
// data-n. The first click on a heading sorts upwards, the next one downwards. appendChild moves
// the rows that exist, it makes no copies. The buttons are made here, so without scripts the
// headings stay plain text. The script must not contain its own closing tag, which would end the
// element early.
constexpr std::string_view script = R"js(
(function () {
  var table = document.getElementById("stocks");
  if (!table) return;
  var heads = table.tHead.rows[0].cells;
  var body = table.tBodies[0];
  function key(cell) {
    var v = cell.getAttribute("data-v");
    if (v === null) return null;
    return cell.classList.contains("text") ? v : parseFloat(v);
  }
  function sortBy(col) {
    var ascending = heads[col].getAttribute("aria-sort") !== "ascending";
    for (var i = 0; i < heads.length; i++) heads[i].removeAttribute("aria-sort");
    heads[col].setAttribute("aria-sort", ascending ? "ascending" : "descending");
    var rows = Array.prototype.slice.call(body.rows);
    rows.sort(function (a, b) {
      var x = key(a.cells[col]), y = key(b.cells[col]);
      if (x === null || y === null) {
        if (x !== y) return x === null ? 1 : -1;
      } else if (x !== y) {
        var order = typeof x === "string" ? x.localeCompare(y) : (x < y ? -1 : 1);
        if (order !== 0) return ascending ? order : -order;
      }
      return a.getAttribute("data-n") - b.getAttribute("data-n");
    });
    for (var r = 0; r < rows.length; r++) body.appendChild(rows[r]);
  }
  for (var i = 0; i < heads.length; i++) {
    var button = document.createElement("button");
    button.type = "button";
    while (heads[i].firstChild) button.appendChild(heads[i].firstChild);
    heads[i].appendChild(button);
    button.addEventListener("click", sortBy.bind(null, i));
  }
})();
)js";

}  // namespace

// This view and the next point at constants that last for the whole run, so a caller may keep
// them.
std::string_view styleSheet() { return style; }
std::string_view sortScript() { return script; }

std::string hashSource(std::string_view text) {
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    sha256_digest(&ctx, digest.size(), digest.data());
    // The encoder writes no closing zero and needs its full room beforehand: 32 bytes of digest
    // make 44 characters, padding included.
    std::string encoded(BASE64_ENCODE_RAW_LENGTH(digest.size()), '\0');
    base64_encode_raw(reinterpret_cast<char*>(encoded.data()), digest.size(), digest.data());
    return "'sha256-" + encoded + "'";
}

// default-src refuses every kind of load that is not named, and a hash admits an element's text
// only. Style attributes and event handler attributes in the markup are therefore refused as well:
// looks must come from the style sheet's classes and behaviour from the script. base-uri and
// form-action do not fall back to default-src, so they have to be named. The value holds single
// quotes but no double ones, so it can stand in a double-quoted attribute.
std::string contentSecurityPolicy() {
    return "default-src 'none'; style-src " + hashSource(style) + "; script-src " + hashSource(script) +
           "; img-src 'none'; font-src 'none'; connect-src 'none'; base-uri 'none'; form-action 'none'";
}

}  // namespace sevranto::html
