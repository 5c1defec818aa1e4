// Splits an ESC/POS stream with the npm package npos and prints, a line each, every command
// it finds ("cmd", its name, its function, offset and length) and every raster image it
// decodes ("raster", width, height, then a line of 0 and 1 a row, 1 printing).
'use strict';
const fs = require('fs');
const npos = require('npos');

const stream = fs.readFileSync(process.argv[2]);
npos.parser().parse(stream).then((ast) => {
  for (const node of ast.tree) console.log(['cmd', node.ascii, JSON.stringify(node.fn || ''), node.offset, node.length].join(' '));
  for (const entry of ast.entries) {
    if (entry.type !== 'raster') continue;
    const image = entry.data;
    console.log(['raster', image.width, image.height].join(' '));
    for (let y = 0; y < image.height; y++) {
      let row = '';
      for (let x = 0; x < image.width; x++) row += image.getPixel(x, y) === 0 ? '1' : '0';
      console.log(row);
    }
  }
  if (ast.error) console.log('error ' + ast.error);
}).catch((e) => {
  console.log('error ' + e);
  process.exit(1);
});
