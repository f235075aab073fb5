// Windows side of the host layer. Compiled only on Windows.
#include "platform/Host.h"

#include <QProcess>
#include <cstdlib>
#include <string>
#include <windows.h>

namespace telvio::host {

QCoro::Task<bool> detectTv()
{
    co_return false;
}

// Returns true only when the shell accepted the address. The check comes before the shell is
// loaded because ShellExecuteW also opens files and programs, not just web addresses.
QCoro::Task<bool> abrirNoNavegador(const QString& endereco)
{
    if (!enderecoNavegavel(endereco))
        co_return false;
    HMODULE shell = LoadLibraryW(L"shell32.dll");
    if (!shell)
        co_return false;
    using ShellExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    auto executar = reinterpret_cast<ShellExecuteFn>(GetProcAddress(shell, "ShellExecuteW"));
    bool ok = false;
    if (executar) {
        const std::wstring operacao = L"open";
        const std::wstring alvo = endereco.toStdWString();
        const auto resultado = reinterpret_cast<INT_PTR>(executar(nullptr, operacao.c_str(), alvo.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        // ShellExecuteW returns a number dressed as a handle: above 32 means success, so 2 (file
        // not found) gives false and 42 gives true.
        ok = resultado > 32;
    }
    // Released only after the call, since the function pointer leads into this library.
    FreeLibrary(shell);
    co_return ok;
}

QCoro::Task<std::optional<qint64>> espacoLivre(const QString& pasta)
{
    HMODULE kernel = LoadLibraryW(L"kernel32.dll");
    if (!kernel)
        co_return std::nullopt;
    using FreeSpaceFn = BOOL(WINAPI*)(LPCWSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    auto consultar = reinterpret_cast<FreeSpaceFn>(GetProcAddress(kernel, "GetDiskFreeSpaceExW"));
    std::optional<qint64> livre;
    if (consultar) {
        ULARGE_INTEGER disponivel{};
        const std::wstring caminho = pasta.toStdWString();
        // The first output is the space available to the calling user, which a disk quota can make
        // smaller than the free space of the whole volume. A failed query leaves the result empty
        // instead of reporting 0 bytes.
        if (consultar(caminho.c_str(), &disponivel, nullptr, nullptr) != 0)
            livre = static_cast<qint64>(disponivel.QuadPart);
    }
    FreeLibrary(kernel);
    co_return livre;
}

std::optional<QString> identificadorMaquina()
{
    wchar_t valor[256] = {};
    // Counted in bytes, not characters, as the registry call expects.
    DWORD tamanho = sizeof(valor);
    // RRF_RT_REG_SZ makes a value of another type fail, and a text too long for the buffer fails
    // too; both end as nullopt. On success the text is null-terminated, which fromWCharArray
    // relies on.
    const LSTATUS r = RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\SQMClient", L"MachineId",
                                   RRF_RT_REG_SZ, nullptr, valor, &tamanho);
    if (r != ERROR_SUCCESS)
        return std::nullopt;
    return QString::fromWCharArray(valor);
}

bool iniciarPrograma(const QString& programa, const QStringList& argumentos)
{
    // True means that the program started, not that it finished or succeeded; it goes on running
    // after this process ends.
    return QProcess::startDetached(programa, argumentos);
}

bool iniciarInstalador(const QString& arquivo, const QStringList& argumentos)
{
    return QProcess::startDetached(arquivo, argumentos);
}

void encerrarProcesso(int codigo)
{
    // Runs exit handlers and static destructors, but does not unwind the stack: local objects of
    // the callers are not destroyed.
    std::exit(codigo);
}

} // namespace telvio::host
