// The page looks for a new version when it starts and every hour while it stays open, on
// a virtual clock: an hour passes in an instant, and a minute short of it nothing is asked.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {launch, ready, serve} from './support.mjs';

test('a new version is looked for at start, and again each hour while the page is open', async () => {
  // The worker's script as the browser fetches it: each look that reaches the server.
  let workerFetches = 0;
  const server = await serve(undefined, {onRequest: (name) => { if (name === '/sw.js') ++workerFetches; }});
  const browser = await launch();
  try {
    const page = browser.context.pages()[0] || await browser.context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    // Every look the page takes, as the times on its clock.
    await page.addInitScript(() => {
      window.looks = [];
      const update = ServiceWorkerRegistration.prototype.update;
      ServiceWorkerRegistration.prototype.update = function () {
        window.looks.push(Date.now());
        const done = update.call(this);
        window.lastLook = done.then(() => 'answered', (error) => String(error));  // once the server has answered
        return done;
      };
    });
    await page.clock.install({time: new Date('2027-01-04T07:00:00Z')});
    await page.goto(server.url);
    await ready(page);
    // A first visit installs the worker it has just fetched: nothing newer to look for.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {polling: 100});
    assert.deepEqual(await page.evaluate(() => window.looks), []);

    // The next start looks at once.
    await page.reload();
    await ready(page);
    await page.waitForFunction(() => window.looks.length === 1, null, {polling: 100, timeout: 20000});
    // From here the clock moves only when told: a second after the start look.
    const [started] = await page.evaluate(() => window.looks);
    await page.clock.pauseAt(started + 1000);
    const looks = () => page.evaluate(() => window.looks.map((t) => t - window.looks[0]));
    const hour = 3600 * 1000;
    const fetchedBefore = workerFetches;
    await page.clock.fastForward(hour - 1000 - 1);
    assert.deepEqual(await looks(), [0], 'a millisecond short of an hour: no look');
    await page.clock.fastForward(1);
    assert.deepEqual(await looks(), [0, hour], 'an hour after the start');
    // The look reaches the server: the browser fetches the worker's script again.
    assert.equal(await page.evaluate(() => window.lastLook), 'answered');
    assert.equal(workerFetches, fetchedBefore + 1);
    await page.clock.fastForward(hour);
    assert.deepEqual(await looks(), [0, hour, 2 * hour], 'and each hour after');
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await server.close();
  }
});
