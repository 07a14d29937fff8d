#pragma once
// The opening of a device benchmark: its scratch folder and window, the renderer made in the window and
// reset, the resources when a root is given, and the shaders; they go in the reverse order.
#include "BenchScratch.h"
#include "BenchWindow.h"
#include "sRender.h"
#include "sResource.h"
#include "sShader.h"

#include <memory>
#include <string>

class BenchDevice {
public:
    BenchDevice() { open(nullptr); }
    /// Resources are read under `resourceRoot`, made before the shaders.
    explicit BenchDevice(const std::string& resourceRoot) { open(resourceRoot.c_str()); }

    sRender& render() { return *mpRender; }
    sShader& shader() { return *mpShader; }

private:
    void open(const char* resourceRoot) {
        openBenchWindow();
        mpRender = std::make_unique<sRender>();
        mpRender->resetDevice();
        if (resourceRoot) {
            mpResource = std::make_unique<sResource>();
            mpResource->setRootDirectory(resourceRoot);
        }
        mpShader = std::make_unique<sShader>();
    }

    BenchScratch mScratch;
    std::unique_ptr<sRender> mpRender;
    std::unique_ptr<sResource> mpResource;
    std::unique_ptr<sShader> mpShader;
};
