# make run   installs what is missing, builds, and starts the program in portfolio/
# make test  installs what is missing, builds, and runs every test; the build
#            takes JOBS jobs (the cores), ctest twice as many, since most
#            tests wait (tmux, timeouts, children) more than they compute.
#            ctest -L LABEL runs one folder's tests: model, platform, console,
#            storage, screens, app, csv, html, print, replay, terminal, package.
JOBS ?= $(shell nproc)

# make install  installs under PREFIX (default /usr/local), staged under DESTDIR
# make package  builds the Debian package build/sevranto_VERSION_ARCH.deb
PREFIX ?= /usr/local

.PHONY: all build run test install package bootstrap clean screenshots

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEVRANTO_TESTS=OFF
	cmake --build build -j $(JOBS)

run: build
	@scripts/seed-portfolio portfolio
	cd portfolio && ../build/sevranto

test: bootstrap
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DSEVRANTO_SANITIZE=ON
	cmake --build build-test -j $(JOBS)
	ctest --test-dir build-test -j $$(( $(JOBS) * 2 )) --output-on-failure

install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)" --strip

package: build
	cd build && cpack -G DEB

clean:
	rm -rf build build-test

# make screenshots  replays docs/screenshots/NAME.keys over a copy of examples/
#                   with a fixed clock and writes docs/screenshots/NAME.svg;
#                   replays docs/screenshots/printout.printer-keys the same way
#                   and draws page 1 of its printout's PDF as printout.png;
#                   writes the sample's sevranto-html page and takes its
#                   picture, 1280 px wide, in headless Chromium as html.png
SCREENSHOT_CLOCK ?= 03-07-1985 09:30:00
SCREENSHOT_REPLAY ?= build/sevranto-replay
SCREENSHOT_PRINT ?= build/sevranto-print
SCREENSHOT_HTML ?= build/sevranto-html
CHROMIUM ?= /usr/bin/chromium
screenshots: build
	@for keys in docs/screenshots/*.keys; do \
	  name=$$(basename "$$keys" .keys); \
	  dir=$$(mktemp -d); \
	  cp examples/* "$$dir"/ 2>/dev/null; \
	  $(SCREENSHOT_REPLAY) --dir "$$dir" --clock "$(SCREENSHOT_CLOCK)" --printer /dev/null \
	    --screen "$$dir/screen.txt" "$$keys" && \
	  python3 tools/screen_svg.py "$$dir/screen.txt" "docs/screenshots/$$name.svg" && \
	  echo "docs/screenshots/$$name.svg"; \
	  status=$$?; rm -rf "$$dir"; [ $$status -eq 0 ] || exit $$status; \
	done
	@dir=$$(mktemp -d); \
	cp examples/* "$$dir"/ 2>/dev/null; \
	$(SCREENSHOT_REPLAY) --dir "$$dir" --clock "$(SCREENSHOT_CLOCK)" --printer "$$dir/PRINTER.PRN" \
	  docs/screenshots/printout.printer-keys && \
	$(SCREENSHOT_PRINT) -o "$$dir/printout.pdf" "$$dir/PRINTER.PRN" && \
	pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$$dir/printout.pdf" docs/screenshots/printout && \
	echo "docs/screenshots/printout.png"; \
	status=$$?; rm -rf "$$dir"; exit $$status
	@dir=$$(mktemp -d); profile=$$(mktemp -d); html=$$(realpath $(SCREENSHOT_HTML)); \
	sandbox=$$([ "$$(id -u)" -eq 0 ] && echo --no-sandbox); \
	cp examples/* "$$dir"/ 2>/dev/null; \
	(cd "$$dir" && "$$html" >/dev/null) && \
	$(CHROMIUM) --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
	  --disable-component-update --disable-sync $$sandbox --user-data-dir="$$profile" --hide-scrollbars \
	  --window-size=1280,1900 --screenshot="$$dir/html.png" "file://$$dir/SEVRANTO.html" 2>/dev/null && \
	cp "$$dir/html.png" docs/screenshots/html.png && \
	echo "docs/screenshots/html.png"; \
	status=$$?; rm -rf "$$dir" "$$profile"; exit $$status
