// Web pages the app opens (its website, store pages) go to a new tab with no opener, so
// the page they show can neither reach nor replace the app.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {launch, open, root, serve, tapPoint, tapText, waitFor, waitForText} from './support.mjs';

// In a page that is not isolated (the single-threaded program), and in one that is (the
// threaded one): a new tab with noopener is allowed either way.
for (const isolated of [false, true]) test(`the website of Contact Us opens in a new tab with noopener ` +
                                          `(${isolated ? 'isolated' : 'not isolated'})`, async () => {
  const config = JSON.parse(fs.readFileSync(path.join(root, 'assets', 'config.json'), 'utf8'));
  const server = await serve(undefined, {isolated});
  const browser = await launch();
  try {
    // The tabs it asks for are recorded, not opened: nothing leaves this machine.
    await browser.context.addInitScript(() => {
      window.openedTabs = [];
      window.open = (...args) => { window.openedTabs.push(args); return null; };
    });
    const page = await open(browser.context, server.url);
    await tapText(page, 'Accept');
    await tapText(page, 'OK');
    await waitForText(page, 'Conductor Ampacity');
    const area = await page.evaluate(() => window.velmora.visibleArea());
    await tapPoint(page, area.x + 20, area.y + 19);  // the menu button, at the header's left
    await tapText(page, 'Contact Us');
    await waitFor(page, (s) => s.flags.Main_Menu_Secondary_Window_Active && !s.animating, 'the contact view');
    // The contact choices stand in a column to the right: mail, then the website.
    const spacing = (area.height - 40) / 4;
    await tapPoint(page, area.x + 220, area.y + 40 + spacing * 1.5);
    const tabs = await page.waitForFunction(() => window.openedTabs.length > 0 && window.openedTabs)
      .then((h) => h.jsonValue());
    assert.deepEqual(tabs, [[config.Contact_Website_Link, '_blank', 'noopener,noreferrer']]);
    assert.equal(await page.evaluate(() => window.velmora.opened.at(-1)), config.Contact_Website_Link);
    assert.equal(await page.evaluate(() => window.velmora.program), isolated ? 'velmora-mt' : 'velmora');
  } finally {
    await browser.close();
    await server.close();
  }
});
