// Independent decoders for the AMF benchmark: Node's JSON.parse of the question list as JSON, and
// amf3-ts's AMF3.parse of the same list as AMF3 (anonymous dynamic objects); JSON.parse of the list
// whose texts are nearly all distinct.
//   node amf-peer.js <list.json> <list.amf3> <distinct.json> <distinct.amf3>
// Checks that each JSON file holds the same records as its AMF3 file (as amf3-ts reads it), prints
// "ready", then answers lines on stdin:
//   "json\n"          -> parses the JSON once and prints the nanoseconds it took;
//   "amf3-ts\n"       -> decodes the AMF3 once and prints the nanoseconds it took;
//   "json distinct\n" -> parses the distinct list's JSON once and prints the nanoseconds it took;
//   "quit\n"          -> exits.
'use strict';
const fs = require('fs');
const readline = require('readline');
const assert = require('assert');
const {AMF3} = require('amf3-ts');

const json = fs.readFileSync(process.argv[2], 'utf8');
const amf = new Uint8Array(fs.readFileSync(process.argv[3]));
const distinctJson = fs.readFileSync(process.argv[4], 'utf8');
const distinctAmf = new Uint8Array(fs.readFileSync(process.argv[5]));

try {
  assert.deepStrictEqual(AMF3.parse(amf)[1], JSON.parse(json));
  assert.deepStrictEqual(AMF3.parse(distinctAmf)[1], JSON.parse(distinctJson));
} catch (e) {
  process.stdout.write('mismatch\n');
  process.exit(1);
}

// The result stays alive until the next parse, as a caller would hold it.
let held = null;
const runs = {
  'json': () => JSON.parse(json),
  'amf3-ts': () => AMF3.parse(amf)[1],
  'json distinct': () => JSON.parse(distinctJson),
};

const rl = readline.createInterface({input: process.stdin});
rl.on('line', line => {
  if (line === 'quit')
    process.exit(0);
  const run = runs[line];
  if (!run) {
    process.stdout.write('-1\n');
    return;
  }
  held = null;
  const start = process.hrtime.bigint();
  held = run();
  const took = process.hrtime.bigint() - start;
  process.stdout.write(took.toString() + '\n');
});
process.stdout.write('ready\n');
