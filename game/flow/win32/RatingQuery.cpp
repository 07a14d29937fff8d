// The games rating system from the parental controls, through WMI.
#include "RatingSystem.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <oleauto.h>
#include <wbemidl.h>

#include <vector>

namespace {

/// A property's text in the ANSI code page, cut to the entry's buffer; "" when it is not a text.
void readText(IWbemClassObject* object, const wchar_t* name, char (&to)[RatingEntry::kTextMax]) {
    to[0] = '\0';
    VARIANT value;
    VariantInit(&value);
    if (SUCCEEDED(object->Get(name, 0, &value, nullptr, nullptr)) && value.vt == VT_BSTR && value.bstrVal) {
        const int size = WideCharToMultiByte(CP_ACP, 0, value.bstrVal, -1, nullptr, 0, nullptr, nullptr);
        if (size > 0) {
            std::vector<char> text(size_t(size), '\0');
            if (WideCharToMultiByte(CP_ACP, 0, value.bstrVal, -1, text.data(), size, nullptr, nullptr) > 0)
                setRatingText(to, text.data());
        }
    }
    VariantClear(&value);
}

/// Every object of a WQL query, handed to `take`; false when the query failed.
template <class Take>
bool query(IWbemServices* services, const wchar_t* text, Take take) {
    BSTR language = SysAllocString(L"WQL");
    BSTR statement = SysAllocString(text);
    IEnumWbemClassObject* objects = nullptr;
    const bool ran =
        language && statement &&
        SUCCEEDED(services->ExecQuery(
            language, statement, WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr, &objects));
    if (ran) {
        for (;;) {
            IWbemClassObject* object = nullptr;
            ULONG returned = 0;
            if (FAILED(objects->Next(WBEM_INFINITE, 1, &object, &returned)) || returned == 0 || !object)
                break;
            take(object);
            object->Release();
        }
    }
    if (objects)
        objects->Release();
    SysFreeString(statement);
    SysFreeString(language);
    return ran;
}

s32 queryWithCom() {
    const HRESULT security = CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                                  RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);
    // Security set up once already by another part of the process is kept.
    if (FAILED(security) && security != RPC_E_TOO_LATE)
        return 0;
    IWbemLocator* locator = nullptr;
    IWbemServices* services = nullptr;
    BSTR space = SysAllocString(L"ROOT\\CIMV2\\Applications\\WindowsParentalControls");
    std::vector<RatingEntry> entries;
    char current[RatingEntry::kTextMax] = {};
    const bool connected =
        space &&
        SUCCEEDED(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                                   reinterpret_cast<void**>(&locator))) &&
        SUCCEEDED(locator->ConnectServer(space, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services)) &&
        SUCCEEDED(CoSetProxyBlanket(services, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr,
                                    RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE));
    bool listed = false;
    if (connected) {
        listed = query(services, L"SELECT * FROM WpcRatingsSystem", [&](IWbemClassObject* object) {
            RatingEntry& entry = entries.emplace_back();
            readText(object, L"ID", entry.mId);
            readText(object, L"ShortName", entry.mShortName);
            readText(object, L"LongName", entry.mLongName);
            readText(object, L"Description", entry.mDescription);
        });
        listed = listed && query(services, L"SELECT * FROM WpcSystemSettings", [&](IWbemClassObject* object) {
                     readText(object, L"CurrentGamesRatingSystem", current);
                 });
    }
    if (services)
        services->Release();
    if (locator)
        locator->Release();
    SysFreeString(space);
    return listed ? chooseRatingSystem(current, entries.data(), u32(entries.size())) : 0;
}

}  // namespace

s32 queryGamesRatingSystem() {
    // The query initialises COM on its thread when nobody did; a thread in another mode is taken as it is.
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const s32 result = queryWithCom();
    if (SUCCEEDED(init))
        CoUninitialize();
    return result;
}
