// Renders a ZPL stream to PNG with an independent interpreter (the npm package
// zpl-renderer-js, found through NODE_PATH). Tests only.
// Usage: node render-zpl.js in.zpl out.png widthMm heightMm dotsPerMm
'use strict';
const fs = require('node:fs');

// Node 18 (Debian 12) has no global Web Crypto; the renderer needs one.
if (!globalThis.crypto) {
  globalThis.crypto = require('node:crypto').webcrypto;
}

async function main() {
  const [input, output, widthMm, heightMm, dpmm] = process.argv.slice(2);
  if (!input || !output) throw new Error('usage: render-zpl.js in.zpl out.png widthMm heightMm dotsPerMm');
  const { ready } = require('zpl-renderer-js');
  const { api } = await ready;
  // ZPL is 8-bit text: keep every byte as one character
  const zpl = fs.readFileSync(input).toString('latin1');
  const png = await api.zplToBase64Async(zpl, Number(widthMm || 101.6), Number(heightMm || 152.4), Number(dpmm || 8));
  fs.writeFileSync(output, Buffer.from(png, 'base64'));
}

main().then(
  () => process.exit(0),
  (e) => {
    process.stderr.write(String(e && e.stack ? e.stack : e) + '\n');
    process.exit(1);
  });
