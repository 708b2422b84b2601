// A new version of the site replaces the old one whole: its service worker fills a new
// cache, and once the old version's pages are gone the old cache is deleted.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {launch, open, serve, site} from './support.mjs';

// Polls an async check in the page until it holds.
async function until(page, check, what, timeout = 30000) {
  const end = Date.now() + timeout;
  while (!(await page.evaluate(check))) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(200);
  }
}

test('a new version of the site replaces the old cache whole', async () => {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-site-'));
  fs.cpSync(site, copy, {recursive: true});
  const server = await serve(copy);
  const browser = await launch();
  try {
    const first = await open(browser.context, server.url);
    await first.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const oldCaches = await first.evaluate(() => caches.keys());
    assert.equal(oldCaches.length, 1);
    assert.match(oldCaches[0], /^velmora-[0-9a-f]{16}$/);

    // A rebuild: a changed file, and the service worker of its new version.
    fs.appendFileSync(path.join(copy, 'page.js'), '\nwindow.velmoraRebuilt = true;\n');
    const sw = path.join(copy, 'sw.js');
    fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const VERSION = '[0-9a-f]+'/,
                                                             "const VERSION = '00000000000000ff'"));
    await first.reload();  // the old version still serves this page, and finds the new one
    await until(first, async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return Boolean(registration && registration.waiting);
    }, 'the new version to be installed and waiting');
    await first.close();  // the old version's last page: the new one takes over
    await new Promise((resolve) => setTimeout(resolve, 2000));

    const second = await open(browser.context, server.url);
    await second.waitForFunction(() => window.velmoraRebuilt === true);
    await until(second, async () => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0] === 'velmora-00000000000000ff';
    }, 'the old cache to go');
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(copy, {recursive: true, force: true});
  }
});
