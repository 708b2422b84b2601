// The text size chosen in the settings takes effect in the browser at once and at the
// next visit: the home list's names are drawn twice as large at the largest size, and
// the record in the page's storage says so.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {launch, open, root, serve, tapPoint, tapText, waitFor, waitForText, withoutIsolation} from './support.mjs';

const settingsKey = 'velmora-documents/User_Settings.json';

async function tapMenu(page) {
  const area = await page.evaluate(() => window.velmora.visibleArea());
  await tapPoint(page, area.x + 20, area.y + 24);
}

describe('The text size in a browser held as a phone', () => {
  let server, browser, page, shots;
  before(async () => {
    shots = path.join(root, 'build-web', 'shots', 'text-size');
    fs.mkdirSync(shots, {recursive: true});
    server = await serve();
    browser = await launch();
    await withoutIsolation(browser.context);
    page = await open(browser.context, server.url);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  // A name short enough to stay on one line (longer ones wrap before their star).
  test('Largest doubles the home list\'s names, is stored, and holds at the next visit', async () => {
    await tapText(page, 'Accept');
    await tapText(page, 'OK');
    const standard = await waitForText(page, 'Circular Mils');

    await tapMenu(page);
    await tapText(page, 'Settings');
    await waitForText(page, 'Text Size');
    await tapText(page, 'Standard', {lowest: true});  // the text size's value, the last row
    await tapText(page, 'Largest');
    await tapText(page, 'Save');
    await waitFor(page, (s) => !s.flags.Settings_Selection_Active && !s.flags.Settings_Selection_Transition,
                  'the selection to close');
    await waitForText(page, 'Largest');
    await page.screenshot({path: path.join(shots, 'settings-portrait.png')});
    const record = JSON.parse(await page.evaluate((key) => localStorage.getItem(key), settingsKey));
    assert.equal(record.Text_Size, 'Largest');

    await tapMenu(page);
    await waitFor(page, (s) => !s.flags.Main_Menu_Active && !s.flags.Main_Menu_Transition, 'the menu to close');
    const largest = await waitForText(page, 'Circular Mils');
    await page.screenshot({path: path.join(shots, 'home-portrait.png')});
    assert.ok(largest.h > 1.9 * standard.h && largest.h < 2.1 * standard.h,
              `the name is ${largest.h} high at the largest size, ${standard.h} at the standard size`);

    await page.reload();
    await page.waitForFunction(() => window.velmora && window.velmora.firstFrameAt !== null, null, {timeout: 20000});
    const again = await waitForText(page, 'Circular Mils');
    assert.equal(again.h, largest.h);
    assert.deepEqual(page.errors, []);
  });
});
