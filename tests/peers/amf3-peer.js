#!/usr/bin/env node
// Independent AMF3 peer for the interop tests, over amf3-ts.
//   node amf3-peer.js encode   stdin: tagged JSON, stdout: hex of the AMF3 bytes
//   node amf3-peer.js decode   stdin: hex of AMF3 bytes, stdout: tagged JSON
// Tagged JSON carries what JSON lacks: {"$date": ms}, {"$undefined": true},
// {"$ecma": {"dense": [...], "assoc": {...}}} (an array with named members), and, for encode only,
// {"$shared": "name", "value": v} ... {"$shared": "name"} for one instance used twice.
'use strict';
const { AMF3 } = require('amf3-ts');

function readStdin() {
    return require('fs').readFileSync(0, 'utf8');
}

function revive(node, shared) {
    if (Array.isArray(node))
        return node.map((e) => revive(e, shared));
    if (node === null || typeof node !== 'object')
        return node;
    if ('$date' in node)
        return new Date(node.$date);
    if ('$undefined' in node)
        return undefined;
    if ('$ecma' in node)
        return Object.assign(revive(node.$ecma.dense, shared), revive(node.$ecma.assoc, shared));
    if ('$shared' in node) {
        if (!('value' in node))
            return shared.get(node.$shared);
        const value = revive(node.value, shared);
        shared.set(node.$shared, value);
        return value;
    }
    const out = {};
    for (const key of Object.keys(node))
        out[key] = revive(node[key], shared);
    return out;
}

function tag(value) {
    if (value === undefined)
        return { $undefined: true };
    if (value instanceof Date)
        return { $date: value.getTime() };
    if (Array.isArray(value)) {
        const dense = Array.from(value, tag); // holes (how the peer keeps undefined) included
        const named = Object.keys(value).filter((k) => !/^\d+$/.test(k));
        if (named.length === 0)
            return dense;
        const assoc = {};
        for (const k of named)
            assoc[k] = tag(value[k]);
        return { $ecma: { dense, assoc } };
    }
    if (value === null || typeof value !== 'object')
        return value;
    const out = {};
    for (const key of Object.keys(value))
        out[key] = tag(value[key]);
    return out;
}

const mode = process.argv[2];
if (mode === 'encode') {
    const value = revive(JSON.parse(readStdin()), new Map());
    process.stdout.write(Buffer.from(AMF3.stringify(value)).toString('hex'));
} else if (mode === 'decode') {
    const bytes = Buffer.from(readStdin().trim(), 'hex');
    const [, value] = AMF3.parse(new Uint8Array(bytes));
    process.stdout.write(JSON.stringify(tag(value)));
} else {
    process.stderr.write('usage: amf3-peer.js encode|decode\n');
    process.exit(2);
}
