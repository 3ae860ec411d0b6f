// Headless Chromium for the tests that open the page: the one TESSARINE_CHROMIUM names,
// or the one on PATH, with its calls home switched off so that the only request is
// the page's own.
import { execFileSync } from 'node:child_process';

import { chromium } from 'playwright-core';

export function launchChromium(options = {}) {
  const executablePath = process.env.TESSARINE_CHROMIUM ?? execFileSync('which', ['chromium']).toString().trim();
  return chromium.launch({
    executablePath,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
    ...options,
  });
}
