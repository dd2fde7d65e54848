#!/usr/bin/env node
// A tiny AMF gateway built on the independent amf3-ts library, for the gateway interop test.
//   node gateway-reply-peer.js
// stdin: one JSON line, the value to answer every call with (tagged JSON as in amf3-peer.js is
// not needed: plain JSON objects, arrays, strings and numbers).
// stdout: "PORT <n>" once listening, then "CALL <json>" per call received: its target, response
// URI and the arguments as amf3-ts decoded them.
// The AMF0 envelope is read and written here by hand; every body is AMF3 through amf3-ts.
'use strict';
const http = require('http');
const { AMF3 } = require('amf3-ts');

function readEnvelope(buf) {
    let pos = 0;
    const u16 = () => { const v = buf.readUInt16BE(pos); pos += 2; return v; };
    const u32 = () => { const v = buf.readUInt32BE(pos); pos += 4; return v; };
    const str = () => { const n = u16(); const s = buf.toString('utf8', pos, pos + n); pos += n; return s; };
    const version = u16();
    if (u16() !== 0)
        throw new Error('headers are not expected');
    const count = u16();
    const messages = [];
    for (let i = 0; i < count; i++) {
        const target = str();
        const response = str();
        u32(); // length, not trusted
        if (buf[pos] !== 0x11)
            throw new Error('body is not AMF3');
        const [consumed, args] = AMF3.parse(new Uint8Array(buf.subarray(pos + 1)));
        pos += 1 + consumed;
        messages.push({ target, response, args });
    }
    return { version, messages };
}

function writeReply(messages, value) {
    const parts = [];
    const u16 = (v) => { const b = Buffer.alloc(2); b.writeUInt16BE(v); parts.push(b); };
    const str = (s) => { const b = Buffer.from(s, 'utf8'); u16(b.length); parts.push(b); };
    u16(3);
    u16(0);
    u16(messages.length);
    for (const m of messages) {
        str(m.response + '/onResult');
        str('null');
        const body = Buffer.concat([Buffer.from([0x11]), Buffer.from(AMF3.stringify(value))]);
        const len = Buffer.alloc(4);
        len.writeUInt32BE(body.length);
        parts.push(len, body);
    }
    return Buffer.concat(parts);
}

const reply = JSON.parse(require('fs').readFileSync(0, 'utf8'));
const server = http.createServer((req, res) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
        try {
            const { messages } = readEnvelope(Buffer.concat(chunks));
            for (const m of messages)
                process.stdout.write('CALL ' + JSON.stringify(m) + '\n');
            res.writeHead(200, { 'Content-Type': 'application/x-amf' });
            res.end(writeReply(messages, reply));
        } catch (e) {
            process.stdout.write('ERROR ' + JSON.stringify(String(e)) + '\n');
            res.writeHead(400);
            res.end();
        }
    });
});
server.listen(0, '127.0.0.1', () => process.stdout.write('PORT ' + server.address().port + '\n'));
