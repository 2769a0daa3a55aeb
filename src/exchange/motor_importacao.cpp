#include "exchange/motor_importacao.h"

#include "common/operador.h"
#include "data/records/arquivo_registros.h"

namespace motor {

bool LeiaRegistros(const QString& arquivo, int tamanho, Registros& registros) {
    registros = Registros(tamanho);
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto f = abraArquivoRegistros(arquivo, tamanho, ModoAbertura::Leitura, &falha);
    if (!f) return falha == FalhaAbertura::Ausente;
    const int64_t n = f->quantidade();
    if (n < 0 || !f->posicione(0)) return false;
    QByteArray& tudo = registros.bytes();
    AnoteLoteRegistros(qsizetype(n));
    tudo.resize(qsizetype(n * tamanho));
    return n == 0 || f->leia(tudo.data(), n);
}

bool GraveRegistros(const QString& arquivo, const Registros& registros) { return SubstituaArquivo(arquivo, registros.bytes()); }

namespace {
qsizetype loteRegistros = 4096;
qsizetype maiorLoteRegistros = 0;
}  // namespace

qsizetype LoteRegistros() { return loteRegistros; }
void DefinaLoteRegistros(qsizetype registros) { loteRegistros = registros; }
qsizetype MaiorLoteRegistros() { return maiorLoteRegistros; }
void ZereMaiorLoteRegistros() { maiorLoteRegistros = 0; }
void AnoteLoteRegistros(qsizetype registros) { maiorLoteRegistros = std::max(maiorLoteRegistros, registros); }

bool PercorraLotesRegistros(ArquivoRegistros* arquivo, int tamanho,
                            const std::function<bool(QByteArray& lote, qsizetype primeiro)>& cada) {
    if (!arquivo) return true;
    const int64_t n = arquivo->quantidade();
    if (n < 0) return false;
    const qsizetype lote = std::max<qsizetype>(loteRegistros, 1);
    QByteArray bytes;
    for (int64_t inicio = 0; inicio < n; inicio += lote) {
        const qsizetype quantos = qsizetype(std::min<int64_t>(lote, n - inicio));
        bytes.resize(quantos * tamanho);
        AnoteLoteRegistros(quantos);
        if (!arquivo->posicione(inicio) || !arquivo->leia(bytes.data(), quantos) || !cada(bytes, qsizetype(inicio)))
            return false;
    }
    return true;
}

Reescrita ReescrevaRegistros(const QString& arquivo, int tamanho, const std::function<bool(char* registro)>& muda) {
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    const auto f = abraArquivoRegistros(arquivo, tamanho, ModoAbertura::Leitura, &falha);
    if (!f && falha != FalhaAbertura::Ausente) return Reescrita::FalhaLeitura;
    // A first walk on a copy of each lot: the file is only rewritten when a record changes.
    bool mudou = false;
    if (!PercorraLotesRegistros(f.get(), tamanho, [&](QByteArray& lote, qsizetype) {
            for (qsizetype i = 0; !mudou && i < lote.size(); i += tamanho) mudou = muda(lote.data() + i);
            return true;
        }))
        return Reescrita::FalhaLeitura;
    if (!mudou) return Reescrita::SemMudanca;
    bool lido = true;
    const bool gravado = SubstituaArquivo(arquivo, [&](QFile& novo) {
        lido = PercorraLotesRegistros(f.get(), tamanho, [&](QByteArray& lote, qsizetype) {
            for (qsizetype i = 0; i < lote.size(); i += tamanho) muda(lote.data() + i);
            return novo.write(lote) == lote.size();
        });
        return lido;
    });
    return gravado ? Reescrita::Reescrito : lido ? Reescrita::FalhaGravacao : Reescrita::FalhaLeitura;
}

void ChavesAntigas::ordene() {
    std::sort(entradas_.begin(), entradas_.end(),
              [](const Entrada& a, const Entrada& b) { return std::pair(a.hash, a.posicao) < std::pair(b.hash, b.posicao); });
}

std::span<ChavesAntigas::Entrada> ChavesAntigas::candidatas(const QString& chave) {
    const size_t hash = qHash(chave);
    const auto [de, ate] = std::equal_range(entradas_.begin(), entradas_.end(), Entrada{hash, 0, 0},
                                            [](const Entrada& a, const Entrada& b) { return a.hash < b.hash; });
    return {de, ate};
}

namespace {

// A file refused, in the log and the report; false.
bool relateRecusa(exportacao::LeituraExportacao leitura, int linhaIlegivel, const QString& arquivo,
                  const QString& textoAusente, RelatorioImportacao& relatorio) {
    switch (leitura) {
    case exportacao::LeituraExportacao::Ok:
        return true;
    case exportacao::LeituraExportacao::Ausente:
        RelateArquivoAusente(relatorio, textoAusente);
        return false;
    case exportacao::LeituraExportacao::Ilegivel:
    case exportacao::LeituraExportacao::Cortado:
    case exportacao::LeituraExportacao::LinhaIlegivel:
    {
        const QString motivo = exportacao::MotivoLeituraExportacao(leitura, linhaIlegivel);
        frmMain().SystemLog(QStringLiteral("%1: arquivo exportado recusado (%2), tabela mantida.").arg(arquivo, motivo));
        RelateArquivoAusente(relatorio, QStringLiteral("Erro de leitura em disco no arquivo exportado! Tecle ENTER "
                                                       "para continuar."));
        // The message above names no file: the summary says which one was left out, and why.
        if (relatorio.manual())
            relatorio.adicioneResumo(
                QStringLiteral("Arquivo %1 recusado (%2)! Nenhum dado foi alterado.").arg(arquivo, motivo));
        return false;
    }
    }
    return false;
}

}  // namespace

bool LeiaExportacao(const QString& pasta, const QString& arquivo, const QString& textoAusente, bool fip,
                    RelatorioImportacao& relatorio, QStringList& linhas) {
    Q_UNUSED(fip);
    int linhaIlegivel = 0;
    const exportacao::LeituraExportacao leitura = exportacao::LeiaArquivoExportacao(
        pasta, arquivo, linhas, exportacao::FormaExportacao::Campos, &linhaIlegivel);
    return relateRecusa(leitura, linhaIlegivel, arquivo, textoAusente, relatorio);
}

bool PercorraExportacao(const QString& pasta, const QString& arquivo, const QString& textoAusente,
                        RelatorioImportacao& relatorio, const std::function<bool(const QString& linha, int numero)>& leiaLinha,
                        int* linhas) {
    int linhaIlegivel = 0;
    const exportacao::LeituraExportacao leitura = exportacao::PercorraArquivoExportacao(
        pasta, arquivo, leiaLinha, exportacao::FormaExportacao::Campos, &linhaIlegivel, linhas);
    return relateRecusa(leitura, linhaIlegivel, arquivo, textoAusente, relatorio);
}

}  // namespace motor
