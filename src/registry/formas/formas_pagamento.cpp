#include "registry/formas/formas_pagamento.h"

#include "common/arquivo_texto.h"
#include "common/campos.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/caches_cadastros.h"

#include <QSet>

#include <algorithm>

namespace {

QString arquivo() { return ArquivoDados(ArquivoFormasPagamento); }
// Reads go by the exact name: the opening finds the file in another case, and one missing
// without a look through the folder on every read (each stored coupon reads its forms).
QString leitura() { return CaminhoDados(ArquivoFormasPagamento); }

const QString ErroLeitura =
    QStringLiteral("Erro de leitura em disco no arquivo \"FORMASPG.DAT\"! Tecle ENTER para continuar.");

FimVarredura percorra(const std::function<bool(const RegFormaPagamento&)>& visite) {
    return VarraArquivo<LayoutFormaPagamento>(leitura(), [&](const RegFormaPagamento& f, int64_t) { return visite(f); });
}

bool procure(RegFormaPagamento& forma, const std::function<bool(const RegFormaPagamento&)>& casa) {
    return percorra([&](const RegFormaPagamento& f) {
               if (f.leia<"DELETED">() || !casa(f)) return false;
               forma = f;
               return true;
           }) == FimVarredura::Encontrado;
}

// The cash form, with the end of the walk that found it.
FimVarredura formaDinheiro(RegFormaPagamento& forma, bool& achou) {
    achou = false;
    bool nomeada = false;
    const FimVarredura fim = percorra([&](const RegFormaPagamento& f) {
        if (f.leia<"DELETED">() || f.leia<"TIPO">() != TipoFormaDinheiro) return false;
        if (f.leia<"DESCRICAO">().trimmed() == QStringLiteral("DINHEIRO")) {
            forma = f;
            return nomeada = achou = true;
        }
        if (!achou) {
            forma = f;
            achou = true;
        }
        return false;
    });
    return nomeada ? FimVarredura::Encontrado : fim;
}

}  // namespace

int TamanhoRegistroFormaPagamento() { return RegFormaPagamento::Tamanho; }

bool SalveVersaoFormasPagamento() {
    return GraveVersaoArquivo(ArquivoDados("FORMASPG.BD"), RegFormaPagamento::Tamanho);
}

int32_t LeiaVersaoFormasPagamento() { return LeiaVersaoArquivo(ArquivoDados("FORMASPG.BD")); }

void LimpeRegistroFormaPagamento(RegFormaPagamento& forma) { forma.limpe(); }

uint8_t GraveFormaPagamento(const RegFormaPagamento& forma) { return GraveRegistroOrdenado(arquivo(), forma, true); }

bool ReturnFormaPagamento_ByIndex(int32_t index, RegFormaPagamento& forma) {
    RegFormaPagamento lida;
    if (LeiaPorChave(leitura(), index, lida) < 0) return false;
    forma = lida;
    return true;
}

bool ReturnFormaPagamento_ByCodigo(int32_t codigoId, RegFormaPagamento& forma) {
    return procure(forma, [&](const RegFormaPagamento& f) { return f.leia<"CODIGOID">() == codigoId; });
}

bool ReturnFormaPagamento_ByCodigoPemu(int32_t codigoPemu, RegFormaPagamento& forma) {
    return procure(forma, [&](const RegFormaPagamento& f) { return f.leia<"CODIGOPEMU">() == codigoPemu; });
}

int32_t ReturnFormaDinheiro(QString& descricao) {
    RegFormaPagamento f;
    bool achou = false;
    formaDinheiro(f, achou);
    if (!achou) return -1;
    descricao = f.leia<"DESCRICAO">();
    return f.chave();
}

int32_t ReturnFormaDinheiroAlt() {
    RegFormaPagamento f;
    bool achou = false;
    formaDinheiro(f, achou);
    return achou ? f.leia<"CODIGOPEMU">() : -1;
}

int32_t ReturnIndexFormaDinheiro() {
    RegFormaPagamento f;
    bool achou = false;
    if (formaDinheiro(f, achou) == FimVarredura::ErroLeitura) {
        MostreMensagem(ErroLeitura);
        return -1;
    }
    return achou ? f.leia<"CODIGOID">() : -1;
}

int32_t ReturnIndexFormaCodigo999() {
    RegFormaPagamento f;
    return ReturnFormaPagamento_ByCodigoPemu(CodigoFormaPemu::VendaPrazo, f) ? f.chave() : 0;
}

int32_t ReturnFormaValeFrete(QString& descricao) {
    RegFormaPagamento f;
    const FimVarredura fim = percorra([&](const RegFormaPagamento& r) {
        if (r.leia<"DELETED">() || r.leia<"CODIGOPEMU">() != CodigoFormaPemu::ValeFrete) return false;
        f = r;
        return true;
    });
    if (fim == FimVarredura::ErroLeitura) MostreMensagem(ErroLeitura);
    if (fim != FimVarredura::Encontrado) return -1;
    descricao = f.leia<"DESCRICAO">();
    return f.chave();
}

int32_t ReturnFormaEssoCard(QString& descricao) {
    RegFormaPagamento f;
    if (!procure(f, [](const RegFormaPagamento& r) {
            return r.leia<"DESCRICAO">().trimmed().toUpper().startsWith(QStringLiteral("ESSOCARD"));
        }))
        return -1;
    descricao = f.leia<"DESCRICAO">();
    return f.chave();
}

bool ReturnFormaValeCliente(RegFormaPagamento& forma) {
    return ReturnFormaPagamento_ByCodigoPemu(CodigoFormaPemu::ValeCliente, forma);
}

QString ReturnDescricaoValeCliente() {
    RegFormaPagamento f;
    return ReturnFormaValeCliente(f) ? f.leia<"DESCRICAO">() : QStringLiteral("VALE CLIENTE");
}

QString ReturnDescricaoFormaPagamento(int32_t index) {
    RegFormaPagamento f;
    return ReturnFormaPagamento_ByIndex(index, f) ? f.leia<"DESCRICAO">() : QString();
}

bool ExisteFormaPagamento() {
    return percorra([](const RegFormaPagamento& f) { return !f.leia<"DELETED">(); }) == FimVarredura::Encontrado;
}

bool FormaPagamentoCartao(int tipo) { return tipo == 4 || tipo == 5 || tipo == 6 || tipo == 8; }

QStringList ListeComunicacoesFormasPagamento() {
    QSet<int> valores;
    percorra([&](const RegFormaPagamento& f) {
        if (!f.leia<"DELETED">()) valores.insert(f.leia<"COMUNICACAO">());
        return false;
    });
    QList<int> ordenados(valores.begin(), valores.end());
    std::sort(ordenados.begin(), ordenados.end());
    QStringList lista;
    for (int v : ordenados) lista << QString::number(v);
    return lista;
}

bool CarregueFormasPemu() {
    CachesCadastros& c = cadastros();
    c.CodigosFormasPemu.clear();
    c.DescricoesFormasPemu.clear();
    QStringList linhas;
    if (!CarregueArquivoTexto(ArquivoDados(QStringLiteral("FORMASPG.PEMU")), linhas)) return false;
    for (const QString& linha : linhas) {
        const int32_t codigo = TextoToInteiro(ReturnCampo(0, DelimitadorCampos, linha).trimmed());
        if (codigo <= 0) continue;
        c.CodigosFormasPemu << QString::number(codigo);
        c.DescricoesFormasPemu << ReturnCampo(2, DelimitadorCampos, linha).trimmed();
    }
    return true;
}

QString ReturnDescricaoFormaPemu(const RegFormaPagamento& forma) {
    const CachesCadastros& c = cadastros();
    const qsizetype i = c.CodigosFormasPemu.indexOf(QString::number(forma.leia<"CODIGOPEMU">()));
    const QString longa = i < 0 ? QString() : c.DescricoesFormasPemu.value(i);
    return longa.isEmpty() ? forma.leia<"DESCRICAO">() : longa;
}
