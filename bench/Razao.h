#pragma once

#include <QList>
#include <QString>
#include <algorithm>
#include <cstdio>

namespace telvio::bench {

// A figure of the program against its floor, from runs taken in turns: the
// medians of both, and the median and range of each pair's own ratio, which
// is what the goals are set on (the load of a shared machine moves both of
// a pair together more than it moves two runs far apart).
struct Comparacao {
    QList<double> programa;
    QList<double> piso;

    void adicionar(double p, double f)
    {
        if (p <= 0 || f <= 0)
            return;
        programa << p;
        piso << f;
    }

    static double mediana(QList<double> v)
    {
        std::sort(v.begin(), v.end());
        return v.isEmpty() ? 0.0 : v.at(v.size() / 2);
    }

    QList<double> razoes() const
    {
        QList<double> r;
        for (qsizetype i = 0; i < programa.size(); ++i)
            r << programa.at(i) / piso.at(i);
        std::sort(r.begin(), r.end());
        return r;
    }

    // One line: "<what>: program <p> <unit>, floor <f> <unit>, ratio <r>x (<lo> to <hi>, n pairs); goal ..."
    void imprimir(const char* oque, const char* unidade, double meta) const
    {
        const QList<double> r = razoes();
        if (r.isEmpty()) {
            std::printf("%s: not measured\n", oque);
            return;
        }
        const double razao = mediana(r);
        std::printf("%s: program %.1f %s, floor %.1f %s (medians), ratio %.2fx (pairs %.2f to %.2f, %lld pairs); "
                    "goal at most %.2fx: %s\n",
                    oque, mediana(programa), unidade, mediana(piso), unidade, razao, r.first(), r.last(),
                    static_cast<long long>(r.size()), meta, razao <= meta ? "met" : "NOT MET");
    }
};

} // namespace telvio::bench
