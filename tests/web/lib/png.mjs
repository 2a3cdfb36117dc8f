// Reads the PNG screenshots Chromium makes (8-bit RGB or RGBA, not interlaced) into RGB pixels, and
// the colour checks the desktop's screenshot test makes, with the same tolerances.
import { inflateSync } from 'node:zlib';

export function decodePng(buffer) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const kind = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6))
        throw new Error(`unexpected PNG: depth ${depth}, colour type ${colour}, interlace ${interlace}`);
      channels = colour === 6 ? 4 : 3;
    } else if (kind === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const corner = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      rows[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) rows.copy(rgb, i * 3, i * channels, i * channels + 3);
  return { width, height, rgb };
}

export function hexColour(text) {
  const value = parseInt(text.replace('#', ''), 16);
  return [(value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff];
}

// The number of distinct colours, and the spread of the grey levels (0..1).
export function variety(image) {
  const colours = new Set();
  let sum = 0, squares = 0;
  const n = image.width * image.height;
  for (let i = 0; i < n; ++i) {
    const [r, g, b] = image.rgb.subarray(i * 3, i * 3 + 3);
    colours.add((r << 16) | (g << 8) | b);
    const grey = (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
    sum += grey;
    squares += grey * grey;
  }
  const mean = sum / n;
  return { colours: colours.size, deviation: Math.sqrt(Math.max(0, squares / n - mean * mean)) };
}

// The share of the pixels in rows [top, bottom) within `fuzz` (0..1 of full scale, as ImageMagick's
// -fuzz counts it) of `colour`: lit surfaces sit near their material's colour, not on it.
export function shareNear(image, top, bottom, colour, fuzz) {
  let near = 0, all = 0;
  const limit = fuzz * 255;
  for (let y = top; y < bottom; ++y) {
    for (let x = 0; x < image.width; ++x) {
      const i = (y * image.width + x) * 3;
      const d = Math.sqrt(((image.rgb[i] - colour[0]) ** 2 + (image.rgb[i + 1] - colour[1]) ** 2 +
        (image.rgb[i + 2] - colour[2]) ** 2) / 3);
      if (d <= limit) near += 1;
      all += 1;
    }
  }
  return near / all;
}
