# make run   installs what is missing, builds, and starts the program in portfolio/
# make test  installs what is missing, builds, and runs every test
JOBS ?= $(shell nproc)

.PHONY: all build run test install bootstrap clean screenshots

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
	ctest --test-dir build-test -j $(JOBS) --output-on-failure

install: build
	cmake --install build

clean:
	rm -rf build build-test
