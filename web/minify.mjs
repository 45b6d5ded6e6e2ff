// Writes a script or style sheet of the site without its comments, layout and long local
// names, as the browser gets it: terser for JavaScript (a .mjs as a module, a .js as a
// classic script), clean-css for CSS. The page must stay under its size budget, and its
// sources stay readable. Run by the web build (web/CMakeLists.txt):
//   node web/minify.mjs SOURCE OUTPUT        (OUTPUT may be SOURCE)
import { readFileSync, writeFileSync } from 'node:fs';
import { extname } from 'node:path';

import CleanCSS from 'clean-css';
import { minify } from 'terser';

const [source, output] = process.argv.slice(2);
if (output === undefined) {
    console.error('usage: node web/minify.mjs SOURCE OUTPUT');
    process.exit(2);
}
const text = readFileSync(source, 'utf8');
const kind = extname(source);
let small;
if (kind === '.css') {
    const result = new CleanCSS().minify(text);
    if (result.errors.length > 0 || result.warnings.length > 0)
        throw new Error(`${source}: ${[...result.errors, ...result.warnings].join('; ')}`);
    small = result.styles;
} else if (kind === '.mjs' || kind === '.js') {
    // Class names are kept: an error's or a collator's constructor name is part of what
    // a caller sees.
    const result = await minify(text, {
        module: kind === '.mjs', ecma: 2022, compress: { passes: 2 }, keep_classnames: true,
        format: { comments: false },
    });
    small = result.code;
} else {
    throw new Error(`${source}: neither a script nor a style sheet`);
}
writeFileSync(output, `${small}\n`);
