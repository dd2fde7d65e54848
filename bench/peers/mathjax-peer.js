// Independent formula renderer for the benchmark: MathJax's MathML input to SVG output.
// Reads sample files given on the command line, then answers lines on stdin:
//   "<index>\n" -> converts that sample once and prints the nanoseconds it took;
//   "quit\n"    -> exits.
// The app's own elements are rewritten into standard MathML first (outside the timing).
'use strict';
const fs = require('fs');
const readline = require('readline');
const {mathjax} = require('mathjax-full/js/mathjax.js');
const {MathML} = require('mathjax-full/js/input/mathml.js');
const {SVG} = require('mathjax-full/js/output/svg.js');
const {liteAdaptor} = require('mathjax-full/js/adaptors/liteAdaptor.js');
const {RegisterHTMLHandler} = require('mathjax-full/js/handlers/html.js');

const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);
const doc = mathjax.document('', {InputJax: new MathML(), OutputJax: new SVG({fontCache: 'none'})});

function standard(markup) {
  return markup
    .replace(/<mr>(<mn>[^<]*<\/mn>)(?:<mn\/>|<mn><\/mn>)?/g, '<mrow><mover accent="true">$1<mo>&#x2D9;</mo></mover>')
    .replace(/<\/mr>/g, '</mrow>')
    .replace(/<i>@?([^<]*)<\/i>/g, '<mi mathvariant="bold-italic">$1</mi>')
    .replace(/<b>([^<]*)<\/b>/g, '<mtext mathvariant="bold">$1</mtext>')
    .replace(/<br\/>/g, '<mspace linebreak="newline"/>')
    .replace(/<marrowright>([^<]*)<\/marrowright>/g, '<mover accent="true"><mi>$1</mi><mo>&#x2192;</mo></mover>')
    .replace(/<mfracsmall>/g, '<mstyle scriptlevel="1"><mfrac>').replace(/<\/mfracsmall>/g, '</mfrac></mstyle>')
    .replace(/<mvect>(<mn>[^<]*<\/mn>)(<mn>[^<]*<\/mn>)<\/mvect>/g,
             '<mrow><mo>(</mo><mtable><mtr><mtd>$1</mtd></mtr><mtr><mtd>$2</mtd></mtr></mtable><mo>)</mo></mrow>')
    .replace(/<mvectsmall>(<mn>[^<]*<\/mn>)(<mn>[^<]*<\/mn>)<\/mvectsmall>/g,
             '<mstyle scriptlevel="1"><mrow><mo>(</mo><mtable><mtr><mtd>$1</mtd></mtr><mtr><mtd>$2</mtd></mtr></mtable><mo>)</mo></mrow></mstyle>')
    .replace(/<msupleft>(<m[a-z]+>[^<]*<\/m[a-z]+>)(<m[a-z]+>[^<]*<\/m[a-z]+>)<\/msupleft>/g,
             '<mmultiscripts>$1<mprescripts/><none/>$2</mmultiscripts>')
    .replace(/<msupleftright>(<m[a-z]+>[^<]*<\/m[a-z]+>)(<m[a-z]+>[^<]*<\/m[a-z]+>)(<m[a-z]+>[^<]*<\/m[a-z]+>)<\/msupleftright>/g,
             '<mmultiscripts>$1$3<none/><mprescripts/><none/>$2</mmultiscripts>')
    .replace(/<mo>\^\^<\/mo>/g, '<mo>&gt;</mo>').replace(/<mo>\^<\/mo>/g, '<mo>&lt;</mo>');
}

const samples = process.argv.slice(2).map(f => standard(fs.readFileSync(f, 'utf8').trim()));

function convert(i) {
  const node = doc.convert(samples[i], {display: true, containerWidth: 300, em: 16, ex: 8});
  return adaptor.outerHTML(node);
}

// A check that every sample converts without a MathJax error node.
if (process.env.MATHJAX_PEER_CHECK) {
  samples.forEach((s, i) => {
    const svg = convert(i);
    process.stdout.write((svg.includes('data-mjx-error') || svg.includes('merror') ? 'ERROR ' : 'ok ') + i + ' ' + svg.length + '\n');
  });
  process.exit(0);
}

const rl = readline.createInterface({input: process.stdin});
rl.on('line', line => {
  if (line === 'quit') {
    process.exit(0);
  }
  const i = Number(line);
  const start = process.hrtime.bigint();
  convert(i);
  const took = process.hrtime.bigint() - start;
  process.stdout.write(took.toString() + '\n');
});
process.stdout.write('ready\n');
