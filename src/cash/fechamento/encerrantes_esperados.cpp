#include "cash/fechamento/encerrantes_esperados.h"

#include "cash/bd_caixa.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "data/records/layout.h"
#include "data/records/layouts_afericao.h"
#include "data/records/registros_ordenados.h"

#include <QFile>

#include <array>

namespace {

QString fechFe(const QString& campo) { return QChar(0xFE) + campo + QChar(0xFE); }

Valor somaNaLista(const QStringList& chaves, const QStringList& valores, const QString& chave) {
    const qsizetype i = chaves.indexOf(chave);
    return i < 0 ? Valor() : TextoToValor3Dec(valores.value(i));
}

}  // namespace

bool ListeAfericoesCaixa(int32_t turno, QStringList& bicos, QStringList& volumes) {
    bicos.clear();
    volumes.clear();
    auto a = abraArquivoRegistros(caminho(frmMain().PastaPDV, QStringLiteral("AFERICAO.DAT")),
                                  RegAfericao::Tamanho, ModoAbertura::Leitura);
    if (!a) return false;
    RegAfericao r;
    const int64_t total = a->quantidade();
    int64_t p = BusqueRegistroPorChave(*a, turno, r);
    if (p < 0) return false;
    QList<Valor> somas;
    for (; p < total; ++p) {
        if (!a->posicione(p) || !a->leia(r.dados())) continue;
        if (r.chave() < turno) continue;
        const QString codigo = QString::number(r.leia<"BICO_CODPEMU">());
        qsizetype i = bicos.indexOf(codigo);
        if (i < 0) {
            bicos << codigo;
            somas << Valor();
            i = bicos.size() - 1;
        }
        somas[i] += r.leia<"VOLUME">();
    }
    for (const Valor v : somas) volumes << ValorToTexto3Dec(v);
    return !bicos.isEmpty();
}

bool ListeDiferencasManutencaoCaixa(int32_t turno, QStringList& bicos, QStringList& diferencas) {
    bicos.clear();
    diferencas.clear();
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral(
                  "select MANUTENCAOBOMBA_BICOS.BICO_INDEXFIELD, MANUTENCAOBOMBA_BICOS.BICO_CODIGOPEMU, "
                  "SUM(MANUTENCAOBOMBA_BICOS.DIFERENCA) AS DIFERENCA "
                  "from MANUTENCAOBOMBA_BICOS, MANUTENCAOBOMBA_MAIN, CAIXAS_TOTAL, CAIXAS_ENCERRANTE "
                  "where MANUTENCAOBOMBA_BICOS.INDEXFIELD = MANUTENCAOBOMBA_MAIN.INDEXFIELD "
                  "and CAIXAS_TOTAL.INDEXFIELD = CAIXAS_ENCERRANTE.CAIXAS_TOTAL_ID "
                  "and CAIXAS_ENCERRANTE.BICO_CODPEMU = MANUTENCAOBOMBA_BICOS.BICO_CODIGOPEMU "
                  "and MANUTENCAOBOMBA_MAIN.INDEXFIELD_ULTIMOCUPOMEMITIDO >= CAIXAS_TOTAL.CUPOM_MAIN_ID_INICIAL "
                  "and CAIXAS_TOTAL.INDEXFIELD = :CAIXAID "
                  "group by MANUTENCAOBOMBA_BICOS.BICO_INDEXFIELD, MANUTENCAOBOMBA_BICOS.BICO_CODIGOPEMU"),
              {{"CAIXAID", turno}});
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) {
        bicos << QString::number(q->campo("BICO_CODIGOPEMU").inteiro());
        diferencas << ValorToTexto3Dec(q->campo("DIFERENCA").valor());
    }
    return true;
}

bool ApureEncerrantesCaixaFB(int32_t turno, QStringList& lista) {
    lista.clear();
    QStringList bicosAfericao, volumesAfericao, bicosManutencao, diferencasManutencao;
    ListeAfericoesCaixa(turno, bicosAfericao, volumesAfericao);
    ListeDiferencasManutencaoCaixa(turno, bicosManutencao, diferencasManutencao);
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("select CAIXAS_ENCERRANTE.BICO_CODPEMU, CAIXAS_TOTAL.CUPOM_MAIN_ID_INICIAL, "
                             "CAIXAS_ENCERRANTE.ENCERRANTE_INICIAL from CAIXAS_TOTAL, CAIXAS_ENCERRANTE "
                             "where CAIXAS_TOTAL.INDEXFIELD = :CAIXAID "
                             "and CAIXAS_TOTAL.INDEXFIELD = CAIXAS_ENCERRANTE.CAIXAS_TOTAL_ID"),
              {{"CAIXAID", turno}});
    if (!BD().FB_OpenQuery(*q)) return false;
    using Linha = std::array<Valor, CampoEncerranteFB::Quantidade>;
    QList<Linha> linhas;
    QStringList codigos;
    int32_t primeiroCupom = 0;
    for (bool primeira = true; !q->eof(); q->proximo(), primeira = false) {
        if (primeira) primeiroCupom = q->campo("CUPOM_MAIN_ID_INICIAL").inteiro();
        const QString codigo = QString::number(q->campo("BICO_CODPEMU").inteiro());
        Linha l{};
        l[CampoEncerranteFB::Inicial] = q->campo("ENCERRANTE_INICIAL").valor();
        l[CampoEncerranteFB::Aferido] = somaNaLista(bicosAfericao, volumesAfericao, codigo);
        l[CampoEncerranteFB::FinalVendas] = l[CampoEncerranteFB::FinalAutomacao] =
            l[CampoEncerranteFB::Inicial] + l[CampoEncerranteFB::Aferido];
        codigos << codigo;
        linhas << l;
    }
    const auto monte = [&] {
        lista.clear();
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            QString texto = fechFe(codigos[i]);
            for (int c = 1; c < CampoEncerranteFB::Quantidade; ++c) {
                const bool zeroSimples = linhas[i][c].bruto() == 0 &&
                                         (c == CampoEncerranteFB::Vendido || c == CampoEncerranteFB::VendidoDesdeInicio ||
                                          c == CampoEncerranteFB::Automacao ||
                                          c == CampoEncerranteFB::AutomacaoDesdeInicio);
                texto += fechFe(zeroSimples ? QStringLiteral("0") : ValorToTexto3Dec(linhas[i][c]));
            }
            lista << texto;
        }
    };
    monte();
    q.prepare(QStringLiteral(
                  "select CAIXAS_ENCERRANTE.BICO_CODPEMU, CAIXAS_TOTAL.INDEXFIELD, "
                  "SUM(CUPOM_ITENS.QUANTIDADE) AS VENDAS, SUM(CUPOM_ITENS.AUTOMACAO_QDE) AS AUTOMACAO_QDE "
                  "from CAIXAS_TOTAL, CAIXAS_ENCERRANTE, CUPOM_MAIN, CUPOM_ITENS "
                  "where CAIXAS_TOTAL.INDEXFIELD = CAIXAS_ENCERRANTE.CAIXAS_TOTAL_ID "
                  "and CUPOM_MAIN.COD_CAIXA = CAIXAS_TOTAL.INDEXFIELD "
                  "and CUPOM_MAIN.INDEXFIELD = CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN "
                  "and CAIXAS_ENCERRANTE.BICO_CODPEMU = CUPOM_ITENS.BICO_CODPEMU "
                  "and CUPOM_MAIN.INDEXFIELD >= :CUPOM_MAIN_ID_INICIAL "
                  "and CUPOM_MAIN.CANCELADO = 'F' and CUPOM_ITENS.CANCELADO = 'F' "
                  "group by CAIXAS_ENCERRANTE.BICO_CODPEMU, CAIXAS_TOTAL.INDEXFIELD"),
              {{"CUPOM_MAIN_ID_INICIAL", primeiroCupom}});
    if (!BD().FB_OpenQuery(*q)) return false;
    const bool volumeAutomacao =
        QFile::exists(caminho(frmMain().PastaDados, QStringLiteral("FechamentoCaixaFB_VolumeAutomacao.ON")));
    for (; !q->eof(); q->proximo()) {
        const qsizetype i = codigos.indexOf(QString::number(q->campo("BICO_CODPEMU").inteiro()));
        if (i < 0) continue;
        Linha& l = linhas[i];
        const bool desteTurno = q->campo("INDEXFIELD").inteiro() == turno;
        const Valor automacao = q->campo("AUTOMACAO_QDE").valor();
        const Valor vendas = volumeAutomacao ? automacao : q->campo("VENDAS").valor();
        if (desteTurno) l[CampoEncerranteFB::Vendido] = vendas;
        l[CampoEncerranteFB::VendidoDesdeInicio] += vendas;
        if (desteTurno) l[CampoEncerranteFB::Automacao] = automacao;
        l[CampoEncerranteFB::AutomacaoDesdeInicio] += automacao;
    }
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        Linha& l = linhas[i];
        const Valor manutencao = somaNaLista(bicosManutencao, diferencasManutencao, codigos[i]);
        l[CampoEncerranteFB::FinalVendas] = l[CampoEncerranteFB::Aferido] + l[CampoEncerranteFB::Inicial] +
                                            l[CampoEncerranteFB::VendidoDesdeInicio] + manutencao;
        l[CampoEncerranteFB::FinalAutomacao] = l[CampoEncerranteFB::Aferido] + l[CampoEncerranteFB::Inicial] +
                                               l[CampoEncerranteFB::AutomacaoDesdeInicio] + manutencao;
    }
    monte();
    return true;
}
