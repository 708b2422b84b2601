// The site can be installed: Chromium finds nothing missing in its manifest and service
// worker, and the icons are the sizes the manifest gives.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {launch, open, serve, site} from './support.mjs';

// Width and height from a PNG file's header.
function pngSize(file) {
  const data = fs.readFileSync(file);
  assert.equal(data.toString('latin1', 1, 4), 'PNG', file);
  return `${data.readUInt32BE(16)}x${data.readUInt32BE(20)}`;
}

// Also when the host sends the isolation headers: the manifest and icons are of the
// site's own origin, which they allow.
for (const isolated of [false, true]) test('Chromium finds the site installable, with icons of the sizes its ' +
                                          `manifest gives (${isolated ? 'isolated' : 'not isolated'})`, async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.display, 'standalone');
  const purposes = manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`);
  for (const wanted of ['192x192 any', '512x512 any', '512x512 maskable']) assert.ok(purposes.includes(wanted), wanted);
  for (const icon of manifest.icons) assert.equal(pngSize(path.join(site, icon.src)), icon.sizes, icon.src);

  const server = await serve(undefined, {isolated});
  const browser = await launch();
  try {
    const page = await open(browser.context, server.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const cdp = await browser.context.newCDPSession(page);
    const {errors} = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
  } finally {
    await browser.close();
    await server.close();
  }
});
