#include "payment/vales/exportacao_vales.h"

#include "cash/exportacao/linha_exportacao.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "data/records/arquivo_registros.h"
#include "data/records/registros_ordenados.h"
#include "payment/vales/layouts_vales.h"

#include <functional>

namespace {

struct TextosContraVale {
    const char* tag;
    const char* origem;   // the writer, as the operator's message names it
    const char* arquivo;
    const char* descricao;  // "Contra-vale" or "Contra-vale recebido"
    const char* erroSeek;
};

// The first live record of the key through linha; the operator told when there is none.
template <class R>
void ExporteContraVale(QStringList& linhas, int32_t chave, const TextosContraVale& t,
                       const std::function<void(const R&, LinhaExportacao&)>& campos) {
    const QString origem = QString::fromLatin1(t.origem) + QLatin1Char('\r');
    const QString nomeVale = QString::fromUtf8(t.descricao) + QStringLiteral(" código BD ") + QString::number(chave);
    auto a = abraArquivoRegistros(caminho(frmMain().PastaPDV, QString::fromLatin1(t.arquivo)), R::Tamanho,
                                  ModoAbertura::Leitura);
    if (!a) {
        MostreMensagem(origem + nomeVale + QString::fromUtf8(" NÃO foi encontrado em disco e NÃO será exportado!"));
        return;
    }
    R r;
    const int32_t primeiro = BusqueRegistroPorChave(*a, chave, r);
    if (primeiro < -1) {
        MostreMensagem(origem + QString::fromUtf8(t.erroSeek) + QLatin1Char('\r') + nomeVale +
                       QString::fromUtf8(" NÃO será exportado!"));
        return;
    }
    const int64_t n = a->quantidade();
    for (int64_t p = primeiro; primeiro >= 0 && p < n; ++p) {
        if (!a->posicione(p) || !a->leia(r.dados()) || r.chave() != chave) break;
        if (r.template leia<"DELETED">()) continue;
        LinhaExportacao l(QString::fromLatin1(t.tag));
        campos(r, l);
        linhas << l.assinada();
        return;
    }
    MostreMensagem(origem + QStringLiteral("(EOF) ") + nomeVale +
                   QString::fromUtf8(" NÃO foi encontrado e NÃO será exportado!"));
}

// Every live record of the shift that could be read, in file order; false when the file is there
// and could not be read whole (a missing file has none).
template <class R>
bool ListeContraValesCaixa(const char* arquivo, int32_t turno, const std::function<void(const R&)>& porVale) {
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto a = abraArquivoRegistros(caminho(frmMain().PastaPDV, QString::fromLatin1(arquivo)), R::Tamanho,
                                  ModoAbertura::Leitura, &falha);
    if (!a) return falha == FalhaAbertura::Ausente;
    const int64_t n = a->quantidade();
    if (n < 0) return false;
    R r;
    bool inteira = true;
    for (int64_t p = 0; p < n; ++p) {
        if (!a->posicione(p) || !a->leia(r.dados())) {
            inteira = false;
            continue;
        }
        if (r.template leia<"DELETED">() || r.template leia<"COD_CAIXA">() != turno) continue;
        porVale(r);
    }
    return inteira;
}

}  // namespace

void ExportEmissaoContraVale(QStringList& linhas, int32_t chave) {
    ExporteContraVale<RegEmissaoContraVale>(
        linhas, chave,
        {"15", "(frmVendas_Fechamento_Caixa.ExportEmissaoContraVale)", "W6169152.DAT", "Contra-vale",
         "Erro SEEK na leiura do arquivo de contra-vales emitidos."},
        [chave](const RegEmissaoContraVale& r, LinhaExportacao& l) {
            l << chave << ValorToTextoLivre(r.leia<"NUMERO">()) << r.leia<"CUPOM">() << ValorToTexto(r.leia<"VALOR">());
        });
}

void ExportRecebimentoContraVale(QStringList& linhas, int32_t chave) {
    ExporteContraVale<RegRecebimentoContraVale>(
        linhas, chave,
        {"16", "(frmVendas_Fechamento_Caixa.ExportRecebimentoContraVale)", "W6169154.DAT", "Contra-vale recebido",
         "Erro SEEK na leitura do arquivo de contra-vales recebidos."},
        [chave](const RegRecebimentoContraVale& r, LinhaExportacao& l) {
            l << chave << ValorToTextoLivre(r.leia<"NUMERO">()) << ValorToTexto(r.leia<"VALOR">());
        });
}

bool ListeContraValesEmitidosCaixa(int32_t turno, Valor& total, QStringList& chaves) {
    chaves.clear();
    total = Valor();
    EstadoMain& e = frmMain();
    e.ProcessandoAbrir(QStringLiteral("Processando contra-vales emitidos, aguarde..."));
    const bool lido = ListeContraValesCaixa<RegEmissaoContraVale>("W6169152.DAT", turno, [&](const RegEmissaoContraVale& r) {
        chaves << QString::number(r.chave());
        total += r.leia<"VALOR">();
    });
    e.ProcessandoFechar();
    return lido;
}

bool ListeContraValesRecebidosCaixa(int32_t turno, QStringList& chaves) {
    chaves.clear();
    EstadoMain& e = frmMain();
    e.ProcessandoAbrir(QStringLiteral("Processando contra-vales recebidos, aguarde..."));
    const bool lido = ListeContraValesCaixa<RegRecebimentoContraVale>(
        "W6169154.DAT", turno, [&](const RegRecebimentoContraVale& r) { chaves << QString::number(r.chave()); });
    e.ProcessandoFechar();
    return lido;
}
