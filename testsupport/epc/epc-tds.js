// The independent EPC encoder and decoder of the tests: the npm package epc-tds, which
// scripts/setup.sh installs outside the source tree. One request a line on standard input:
//   decode <hex>   answers "ok <tag URI>"
//   encode <URI>   answers "ok <hex>"
// or "error <reason>" when the package refuses.
const tds = require('epc-tds');
const readline = require('readline');

const lines = readline.createInterface({ input: process.stdin, terminal: false });
lines.on('line', (line) => {
  const space = line.indexOf(' ');
  const op = line.slice(0, space);
  const arg = line.slice(space + 1).trim();
  try {
    if (op === 'decode') console.log('ok ' + tds.valueOf(arg).toTagURI());
    else if (op === 'encode') console.log('ok ' + tds.fromTagURI(arg).toHexString().toUpperCase());
    else console.log('error unknown request');
  } catch (e) {
    console.log('error ' + String(e && e.message ? e.message : e).replace(/\n/g, ' '));
  }
});
