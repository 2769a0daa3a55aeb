#include "pdvserver/arquivo/atendimentos_cupom.h"

#include "common/arquivo_substituto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "coupon/grava_cupom.h"
#include "data/records/arquivo_registros.h"
#include "data/records/busca.h"
#include "data/records/registros_ordenados.h"
#include "data/records/layouts_cupom.h"
#include "data/servidor_arquivo/requisicao_arquivo.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

const QString ErroServidor = QStringLiteral("ERRO (SERVER)");

AtendimentoArquivo erroSalvar(int codigo, const QString& motivo) {
    return {codigo, {ErroServidor, motivo}};
}

// The coupon files are written under the coupon lock, as the tills' own stores do.
std::unique_ptr<TravaArquivoControle> travaCupom() {
    OpcoesTravaRede o;
    o.aguardar = true;
    return std::make_unique<TravaArquivoControle>(QStringLiteral("CUPOM"), o);
}

// A progress text for the waiting requester: written aside and put in place whole.
void progressoRequisicao(const QString& base, const QString& texto) {
    const QString msg = caminho(PastaRespostasServidor(), base + QStringLiteral(".MSG"));
    SubstituaArquivo(msg, Codec::paraWin1252(texto + QStringLiteral("\r\n")));
}

struct ParametrosRetorno {
    bool algum = false;
    int32_t dataIni = 0, dataFim = 0, indiceIni = 0, indiceFim = 0, cupomIni = 0, cupomFim = 0;
    int32_t versaoCupom = 0, versaoProdutos = 0;
    bool exportarProdutos = false;
};

ParametrosRetorno leiaParametros(const QStringList& linhas) {
    ParametrosRetorno p;
    for (const QString& linha : linhas) {
        const QString maiuscula = linha.trimmed().toUpper();
        const QString valor = linha.mid(linha.indexOf(u'=') + 1).trimmed();
        const auto chave = [&](const char* k, int32_t& alvo) {
            if (!maiuscula.startsWith(QLatin1String(k))) return false;
            alvo = TextoToInteiro(valor);
            p.algum = true;
            return true;
        };
        if (chave("DATA_INI=", p.dataIni) || chave("DATA_FIM=", p.dataFim) || chave("INDEXFIELD_INI=", p.indiceIni) ||
            chave("INDEXFIELD_FIM=", p.indiceFim) || chave("CUPOM_INI=", p.cupomIni) ||
            chave("CUPOM_FIM=", p.cupomFim) || chave("VERSAO_ARQUIVO_CUPOM_PRODUTOS=", p.versaoProdutos) ||
            chave("VERSAO_ARQUIVO_CUPOM=", p.versaoCupom))
            continue;
        if (maiuscula.startsWith(QLatin1String("EXPORTAR_PRODUTOS="))) {
            p.exportarProdutos = valor.startsWith(u'T', Qt::CaseInsensitive);
            p.algum = true;
        }
    }
    return p;
}

QString problemaVersoes(const ParametrosRetorno& p) {
    if (p.versaoCupom < 1 || p.versaoProdutos < 1)
        return QStringLiteral("Versão incompatível dos tipos de dados de CUPOM/CUPOM_PRODUTOS. Entre em contato com a "
                              "PEMU para atualização das versões dos softwares.");
    if (p.versaoCupom != RegCupom::Tamanho)
        return QStringLiteral("Versão incompatível dos tipos de dados de CUPOM. Entre em contato com a PEMU para "
                              "atualização das versões dos softwares.");
    if (p.versaoProdutos != RegCupomProduto::Tamanho)
        return QStringLiteral("Versão incompatível dos tipos de dados de CUPOM_PRODUTOS. Entre em contato com a PEMU "
                              "para atualização das versões dos softwares.");
    return {};
}

// The output files of a return request: built under "~" names and put in place whole.
class SaidaCupons {
public:
    SaidaCupons(const QString& base, bool produtos)
        : cupons_(caminho(PastaRespostasServidor(), base + QStringLiteral("_CUPOM.DAT"))),
          itens_(produtos ? caminho(PastaRespostasServidor(), base + QStringLiteral("_CUPOM_PRODUTOS.DAT")) : QString()) {
        fc_.setFileName(cupons_ + u'~');
        fc_.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (!itens_.isEmpty()) {
            fi_.setFileName(itens_ + u'~');
            fi_.open(QIODevice::WriteOnly | QIODevice::Truncate);
        }
    }
    bool grave(const RegCupom& c) { return fc_.write(c.dados(), RegCupom::Tamanho) == RegCupom::Tamanho; }
    bool grave(const RegCupomProduto& i) {
        return fi_.write(i.dados(), RegCupomProduto::Tamanho) == RegCupomProduto::Tamanho;
    }
    bool produtos() const { return !itens_.isEmpty(); }
    // Files that hold something take their names; empty ones go.
    void finalize() {
        finalizeUm(fc_, cupons_);
        if (produtos()) finalizeUm(fi_, itens_);
    }

private:
    static void finalizeUm(QFile& f, const QString& final) {
        const bool temAlgo = f.isOpen() && f.size() > 0 && f.flush();
        f.close();
        if (temAlgo) {
            QFile::remove(final);
            QFile::rename(f.fileName(), final);
        } else {
            QFile::remove(f.fileName());
        }
    }
    QString cupons_, itens_;
    QFile fc_, fi_;
};

// Appends the coupon and, when asked, its items; false with the answer set on a write failure.
bool exporteCupom(const RegCupom& c, ArquivoRegistros& produtos, SaidaCupons& saida, AtendimentoArquivo& r) {
    if (!saida.grave(c)) {
        r.resposta = {ErroServidor, QStringLiteral("Erro de gravação de registro de CUPOM em disco!")};
        return false;
    }
    if (!saida.produtos()) return true;
    RegCupomProduto item;
    int32_t lugar = busquePrimeiro(produtos, [&](const char* reg) {
        const int32_t k = bytesRegistro::leia<int32_t>(reg);
        return k < c.chave() ? -1 : (k == c.chave() ? 0 : 1);
    }, item.dados());
    if (lugar < 0) return true;
    const int64_t n = produtos.quantidade();
    for (int64_t i = lugar; i < n; ++i) {
        if (!produtos.posicione(i) || !produtos.leia(item.dados()) || item.chave() != c.chave()) break;
        if (!saida.grave(item)) {
            r.resposta = {ErroServidor, QStringLiteral("Erro de gravação de registro de CUPOM_PRODUTOS em disco!")};
            return false;
        }
    }
    return true;
}

bool passaFiltroNumero(const RegCupom& c, const ParametrosRetorno& p) {
    if (p.cupomIni < 1 || p.cupomFim < 1) return true;
    const int32_t coo = c.leia<"NUMERO_COO">();
    return coo >= p.cupomIni && coo < p.cupomFim;
}

}  // namespace

QString ArquivoRegistroCupomRequisicao(const QString& x) {
    return caminho(PastaRequisicoesServidor(), x + QStringLiteral(".REG"));
}

QString ArquivoRegistroItensRequisicao(const QString& x) {
    return caminho(PastaRequisicoesServidor(), QStringLiteral("CUPOM_PRODUTOS") + x + QStringLiteral(".REG"));
}

AtendimentoArquivo BDE_SAVECupomMAIN(const QString& x) {
    const QString arquivo = encontreArquivo(ArquivoRegistroCupomRequisicao(x));
    if (QFileInfo(arquivo).size() != RegCupom::Tamanho)
        return erroSalvar(4, QStringLiteral("Versão do banco de dados do PDV originário da informação diferente do PDV "
                                            "servidor!"));
    RegCupom c;
    {
        auto f = abraArquivoRegistros(arquivo, RegCupom::Tamanho, ModoAbertura::Leitura);
        if (!f || !f->posicione(0) || !f->leia(c.dados())) return erroSalvar(1, QStringLiteral("Erro desconhecido!"));
    }
    if (c.chave() < 1) {
        const int32_t chave = ReturnNovoIndexFieldCupom();
        if (chave < 1)
            return erroSalvar(99, QStringLiteral("Erro ao atribuir código de banco de dados ao novo registro!"));
        c.grave<"INDEXFIELD">(chave);
    }
    auto trava = travaCupom();
    if (!trava->obtida()) return erroSalvar(1, QStringLiteral("Arquivo de CUPONS fiscais em uso por outra estação!"));
    // Stored once: a header already there under its key (a request served before the server
    // stopped) is not written again.
    if (const uint16_t res = GraveCabecalhoCupomArquivos(c))
        return erroSalvar(res, QStringLiteral("Erro ") + QString::number(res) +
                                   QStringLiteral(" ao salvar informaçõoes em disco no arquivo de CUPONS fiscais!"));
    return {0, {QString::number(c.chave())}};
}

AtendimentoArquivo BDE_SAVECupomPRODUTOS(const QString& x) {
    QVector<RegCupomProduto> itens;
    {
        const QString arquivo = encontreArquivo(ArquivoRegistroItensRequisicao(x));
        auto f = abraArquivoRegistros(arquivo, RegCupomProduto::Tamanho, ModoAbertura::Leitura);
        if (!f) return erroSalvar(1, QStringLiteral("Erro desconhecido!"));
        const int64_t n = f->quantidade();
        for (int64_t i = 0; i < n; ++i) {
            RegCupomProduto item;
            if (!f->posicione(i) || !f->leia(item.dados())) continue;
            item.grave<"CHECKSUM">(CupomProduto_CalculeCodigoVerificacao(item));
            itens << item;
        }
    }
    // Nothing readable is not a coupon stored.
    if (itens.isEmpty()) return erroSalvar(1, QStringLiteral("Nenhum item do cupom fiscal pôde ser lido!"));
    auto trava = travaCupom();
    if (!trava->obtida()) return erroSalvar(1, QStringLiteral("Arquivo de CUPONS fiscais em uso por outra estação!"));
    // Items already stored under their key and number (a request served before the server
    // stopped) are passed over, and their stock is not moved twice.
    if (const uint16_t res = GraveItensCupomArquivos(itens, true, false)) {
        Q_UNUSED(res);
        return erroSalvar(2, QStringLiteral("Erro em disco ao salvar produto \"") +
                                 itens.last().leia<"PRODUTO_DESC">().trimmed() + QStringLiteral("\"!"));
    }
    return {0, {QString::number(itens.last().leia<"INDEXFIELD_CUPOM_MAIN">())}};
}

AtendimentoArquivo BDE_ReturnNovoIndexFieldCupom() {
    const int32_t chave = ReturnNovoIndexFieldCupom();
    return {chave > 0 ? 0 : 1, {QString::number(chave)}};
}

AtendimentoArquivo BDE_ReturnCuponsFiscaisEmitidos(const QString& base, const QStringList& linhas) {
    AtendimentoArquivo r{1, {ErroServidor, QStringLiteral("Erro desconhecido na função (BDE_ReturnCuponsFiscaisEmitidos)")}};
    if (linhas.isEmpty()) {
        r.resposta = {ErroServidor, QStringLiteral("Nenhum parâmetro foi passado para o comando.")};
        return r;
    }
    const ParametrosRetorno p = leiaParametros(linhas);
    QString problema;
    if (!p.algum) problema = QStringLiteral("Nenhum parâmetro foi passado para a função!");
    else if (p.dataIni < 1 || p.dataFim < 1) problema = QStringLiteral("Parâmetros de DATA INICIAL e DATA FINAL inválidos!");
    else problema = problemaVersoes(p);
    if (!problema.isEmpty()) {
        r.resposta = {ErroServidor, problema};
        return r;
    }
    progressoRequisicao(base, QStringLiteral("Localizando cupons fiscais, aguarde..."));
    auto cupons = abraArquivoRegistros(ArquivoCupomDAT(), RegCupom::Tamanho, ModoAbertura::Leitura);
    auto indice = abraArquivoRegistros(ArquivoCupomIDX(), RegCupomIDX::Tamanho, ModoAbertura::Leitura);
    auto produtos = abraArquivoRegistros(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho, ModoAbertura::Leitura);
    if (!cupons || !indice || !produtos) return r;
    r.resposta = {ErroServidor, QStringLiteral("Nenhum cupom fiscal foi emitido no perído de ") +
                                    DiaSerialToData(p.dataIni) + QStringLiteral(" até ") + DiaSerialToData(p.dataFim) +
                                    u'!'};
    const int32_t inicio =
        lugarApos(*indice, [&](const char* e) { return bytesRegistro::leia<int32_t>(e) < p.dataIni ? -1 : 1; });
    const int64_t n = indice->quantidade();
    if (inicio < 0 || inicio >= n) return r;
    SaidaCupons saida(base, p.exportarProdutos);
    int32_t ultimoDia = 0;
    bool ok = true;
    for (int64_t i = inicio; i < n && ok; ++i) {
        RegCupomIDX e;
        if (!indice->posicione(i) || !indice->leia(e.dados())) continue;
        const int32_t dia = e.leia<"DIA">();
        if (dia > p.dataFim) break;
        if (dia < p.dataIni) continue;
        if (dia != ultimoDia)
            progressoRequisicao(base, QStringLiteral("Processando cupons fiscais do dia ") + DiaSerialToData(dia) +
                                          QStringLiteral(", aguarde..."));
        ultimoDia = dia;
        RegCupom c;
        if (BusqueRegistroPorChave(*cupons, e.leia<"INDEXFIELD">(), c.dados()) < 0) continue;
        if (passaFiltroNumero(c, p)) ok = exporteCupom(c, *produtos, saida, r);
    }
    saida.finalize();
    if (ok) r = {0, {QStringLiteral("OK"), QStringLiteral("PROCESSO FINALIZADO")}};
    return r;
}

AtendimentoArquivo BDE_ReturnCuponsFiscaisEmitidos_ByIndexField(const QString& base, const QStringList& linhas) {
    AtendimentoArquivo r{
        1, {ErroServidor, QStringLiteral("Erro desconhecido na função (BDE_ReturnCuponsFiscaisEmitidos_ByIndexField)")}};
    if (linhas.isEmpty()) {
        r.resposta = {ErroServidor, QStringLiteral("Nenhum parâmetro foi passado para o comando.")};
        return r;
    }
    const ParametrosRetorno p = leiaParametros(linhas);
    QString problema;
    if (!p.algum) problema = QStringLiteral("Nenhum parâmetro foi passado para a função!");
    else problema = problemaVersoes(p);
    if (problema.isEmpty() && (p.indiceIni < 1 || p.indiceFim < 1))
        problema = QStringLiteral("Parâmetros de INDICE INICIAL e INDICE FINAL inválidos!");
    if (!problema.isEmpty()) {
        r.resposta = {ErroServidor, problema};
        return r;
    }
    progressoRequisicao(base, QStringLiteral("Localizando cupons fiscais, aguarde..."));
    auto cupons = abraArquivoRegistros(ArquivoCupomDAT(), RegCupom::Tamanho, ModoAbertura::Leitura);
    auto produtos = abraArquivoRegistros(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho, ModoAbertura::Leitura);
    if (!cupons || !produtos) return r;
    r.resposta = {ErroServidor, QStringLiteral("Nenhum cupom fiscal com índice entre ") + QString::number(p.indiceIni) +
                                    QStringLiteral(" até ") + QString::number(p.indiceFim) +
                                    QStringLiteral(" foi encontrado!")};
    const int32_t inicio =
        lugarApos(*cupons, [&](const char* c) { return bytesRegistro::leia<int32_t>(c) < p.indiceIni ? -1 : 1; });
    const int64_t n = cupons->quantidade();
    if (inicio < 0 || inicio >= n) return r;
    SaidaCupons saida(base, p.exportarProdutos);
    int exportados = 0, ultimoProgresso = -1;
    bool ok = true;
    for (int64_t i = inicio; i < n && ok; ++i) {
        RegCupom c;
        if (!cupons->posicione(i) || !cupons->leia(c.dados())) continue;
        if (exportados % 100 == 0 && exportados != ultimoProgresso) {
            ultimoProgresso = exportados;
            progressoRequisicao(base, QString::number(exportados) + QStringLiteral(" cupons processados, aguarde..."));
        }
        if (c.chave() > p.indiceFim) break;
        if (c.chave() < p.indiceIni || !passaFiltroNumero(c, p)) continue;
        ok = exporteCupom(c, *produtos, saida, r);
        if (ok) ++exportados;
    }
    saida.finalize();
    if (ok) r = {0, {QStringLiteral("OK"), QStringLiteral("PROCESSO FINALIZADO")}};
    return r;
}
