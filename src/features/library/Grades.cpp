/*
 * Works out how many columns the library, personal list and search grids get for a given width,
 * and how wide a search card is.
 */
#include "features/library/Grades.h"

#include "features/library/RegrasBiblioteca.h"

#include <algorithm>
#include <cmath>

namespace telvio {

int Grades::colunasBiblioteca(double largura, double maximo)
{
    return biblioteca::colunas(largura, maximo);
}

int Grades::colunasMinhaLista(double janela, bool tv)
{
    if (tv)
        return 7;
    const double base = janela >= 700 ? 165 : 118;
    // A 1000 wide desktop window gives 968 / 165 = 5.9, so 5 columns.
    return std::clamp(int(std::floor((janela - 32) / base)), 3, 10);
}

int Grades::colunasBusca(double largura, bool tv)
{
    const double base = tv ? 100 : 135;
    const int maximo = tv ? 8 : 12;
    // n cards have n - 1 gaps of 14; adding one gap to the width lets each card count as card plus
    // gap. On the desktop, 1000 gives 1014 / 149 = 6.8, so 6 columns.
    return std::clamp(int(std::floor((largura + 14) / (base + 14))), 3, maximo);
}

double Grades::larguraBusca(double largura, bool tv)
{
    const int n = colunasBusca(largura, tv);
    // Shares out what the gaps leave: 1000 in 6 columns gives (1000 - 70) / 6 = 155.
    const double w = (largura - (n - 1) * 14) / n;
    return tv ? std::clamp(w, 80.0, 110.0) : std::clamp(w, 90.0, 170.0);
}

} // namespace telvio
