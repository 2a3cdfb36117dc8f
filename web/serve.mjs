// A small static server for the built page: the right types for .wasm and the manifest, no caching
// by the browser (the service worker keeps the offline copy), nothing served outside the folder.
// Usage: node serve.mjs FOLDER [HOST] [PORT]; PORT 0 takes a free one. Prints "serving URL" once listening.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
};

export function startServer(folder, host = '127.0.0.1', port = 0) {
  const base = resolve(folder);
  const server = createServer(async (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://page').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(base, path));
    if (file !== base && !file.startsWith(base + sep)) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const { port: taken } = server.address();
      done({ server, url: `http://${host.includes(':') ? `[${host}]` : host}:${taken}/` });
    });
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, host = '127.0.0.1', port = '8080'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.mjs FOLDER [HOST] [PORT]');
    process.exit(2);
  }
  const { url } = await startServer(folder, host, Number(port));
  console.log(`serving ${url}`);
}
