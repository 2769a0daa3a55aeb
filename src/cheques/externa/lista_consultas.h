#pragma once
// The consultation list (page "LISTA"): pages of at most 15 rows built from the date index,
// oldest at the top; Enter on a row produces its report again from the kept answer.
#include "cheques/externa/registros_consulta.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct LinhaListaConsulta {
    QStringList celulas;  // the 14 visible columns
    int32_t codigo = 0;
    int64_t posicao = 0;  // in W6169256.IDX
    int tipoServico = 0;
    int16_t grau = 0;     // ATENÇÃO rows in yellow, CONSTA in red
};

class ListaConsultasExternas {
public:
    inline static constexpr int LinhasPorPagina = 15;
    static QStringList titulos();

    void carregueUltimaPagina();   // on show and End
    void carreguePrimeiraPagina(); // Home
    void pagineAbaixo();           // Page Down (on the last row)
    void pagineAcima();            // Page Up (on the first row)
    void desca();                  // Down on the last row
    void suba();                   // Up on the first row

    const QList<LinhaListaConsulta>& linhas() const { return linhas_; }
    int selecionada() const { return selecionada_; }
    void selecione(int linha) { selecionada_ = qBound(0, linha, int(linhas_.size()) - 1); }

    // Enter or a double click: the row's report again; false when nothing was shown.
    bool reabra(int linha, const std::function<void(const QString&)>& exibaRelatorio) const;

    static bool monteLinha(int64_t posicao, LinhaListaConsulta& linha);

private:
    void limite();
    QList<LinhaListaConsulta> linhas_;
    int selecionada_ = -1;
    bool emCarga_ = false;
};
