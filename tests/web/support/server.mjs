// A static file server for the built site on 127.0.0.1, on a free port, for one test file.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, sep } from 'node:path';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.woff2': 'font/woff2',
    '.svg': 'image/svg+xml',
    '.txt': 'text/plain; charset=utf-8',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
};

// `extras` maps more paths (e.g. '/words.txt') to files outside the folder.
export async function serve(folder, extras = {}) {
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        let file = normalize(join(folder, path.endsWith('/') ? `${path}index.html` : path));
        if (!file.startsWith(folder.endsWith(sep) ? folder : folder + sep)) file = '';
        if (Object.hasOwn(extras, path)) file = extras[path];
        let size = -1;
        try {
            size = statSync(file).isFile() ? statSync(file).size : -1;
        } catch {
            size = -1;
        }
        if (size < 0) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {
            'content-type': types[extname(file)] ?? 'application/octet-stream',
            'content-length': size,
            'cache-control': 'no-cache',
        });
        createReadStream(file).pipe(response);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((resolve) => {
            server.closeAllConnections();
            server.close(resolve);
        }),
    };
}
