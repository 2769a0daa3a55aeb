#pragma once
// The one way every master-data table of the back office becomes its record file. The records
// the back office gave before (those with a back-office code) are flagged deleted, each line of
// the export revives or replaces the one of its match key under its old key, or adds a record with
// the next key; records created at the till are left as they are. The new file is built whole
// beside the old one and put in its place in one rename, so a run stopped anywhere leaves the old
// file or the new one, never a file half updated, and running the same export again gives the
// same file. The file's writers' network lock is held from the read to the rename.
#include "common/arquivo_substituto.h"
#include "common/estado.h"
#include "data/records/layout.h"
#include "exchange/linha_exportacao.h"
#include "exchange/relatorio_importacao.h"
#include "registry/arquivos_cadastros.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

// What a line gives: a record to store under its match key, a line discarded with its log line,
// or a line skipped without a word.
enum class DecisaoLinha { Importar, Descartar, Ignorar };

template <class L>
struct TabelaImportacao {
    using Reg = Registro<L>;
    QString arquivoExportacao;   // "CLIENTES.PEMU"
    QString arquivoRegistros;    // the record file's full name
    QString nomeRegistros;       // its name in the log lines: "CLIENTES.DAT"
    QString textoAusente;        // "Arquivo de clientes não encontrado!"
    QString substantivo;         // added to the step label after the count: " cliente(s)"
    int campos = 0;
    bool fip = false;            // the older form, a check field after the data fields
    // The match key of a record already in the file; empty for one the till created.
    std::function<QString(const Reg&)> chave;
    // Builds the record of a line; on Descartar, log holds the system log's line.
    std::function<DecisaoLinha(const QStringList& campos, Reg& novo, QString& chave, QString& log)> monte;
    // The new record takes from the old one what the file does not give (its key is taken anyway).
    std::function<void(const Reg& antigo, Reg& novo)> mantenha;
    // The last touch of a record about to be written (its check value).
    std::function<void(Reg&)> conclua;
    // Each record written, with the fields of its line, for the side files.
    std::function<void(const Reg&, const QStringList& campos, bool atualizado)> anote;
};

namespace motor {
// The match key of a record by its back-office code; none for a record the till created.
inline QString ChaveCodigo(int32_t codigo) { return codigo > 0 ? QString::number(codigo) : QString(); }
// A record file's records in one block, in order: a catalogue's file costs its own size, not a
// buffer and its bookkeeping per record.
class Registros {
public:
    explicit Registros(int tamanho) : tamanho_(tamanho) {}
    int tamanho() const { return tamanho_; }
    qsizetype quantidade() const { return bytes_.size() / tamanho_; }
    char* registro(qsizetype i) { return bytes_.data() + i * tamanho_; }
    const char* registro(qsizetype i) const { return bytes_.constData() + i * tamanho_; }
    void acrescente(const char* registro) { bytes_.append(registro, tamanho_); }
    // Room for n records in all, so that the records added later never move the block.
    void reserve(qsizetype n) { bytes_.reserve(n * tamanho_); }
    const QByteArray& bytes() const { return bytes_; }
    QByteArray& bytes() { return bytes_; }

private:
    int tamanho_;
    QByteArray bytes_;
};
// The file's records in order, or false when it is there but unreadable.
bool LeiaRegistros(const QString& arquivo, int tamanho, Registros& registros);
bool GraveRegistros(const QString& arquivo, const Registros& registros);
// Reads the export; reports a missing, unreadable or cut file (the table then stays as it was).
bool LeiaExportacao(const QString& pasta, const QString& arquivo, const QString& textoAusente, bool fip,
                    RelatorioImportacao& relatorio, QStringList& linhas);
// The same checks and reports over the file walked line by line (exportacao::PercorraArquivoExportacao):
// false, reported, when it was refused; the lines were handed on all the same.
bool PercorraExportacao(const QString& pasta, const QString& arquivo, const QString& textoAusente,
                        RelatorioImportacao& relatorio, const std::function<bool(const QString& linha, int numero)>& leiaLinha,
                        int* linhas = nullptr);
}  // namespace motor

template <class L>
ResultadoTabela ImporteTabela(const TabelaImportacao<L>& t, const QString& pasta, RelatorioImportacao& relatorio) {
    using Reg = Registro<L>;
    ResultadoTabela r;
    EstadoMain& e = frmMain();
    const int quantidadeCampos = t.campos + (t.fip ? 1 : 0);
    // The export is never held: it is walked once to check it whole (a cut file or a line that does
    // not read is refused before anything changes), and again to take its lines one at a time.
    // A .FIP file with a line changed on the way is not imported: the records that line holds
    // would read as deleted at the back office.
    int total = 0;
    bool verificacaoFalhou = false;
    const auto confira = [&](const QString& linha, int) {
        if (!t.fip) return true;
        QStringList c = exportacao::CamposLinha(linha, quantidadeCampos);
        const QString verificacao = c.takeLast();
        if (!exportacao::VerificacaoConfere(c, verificacao)) {
            e.SystemLog(QStringLiteral("Checksum \"%1\" inválido para a linha \"%2\"!").arg(verificacao, exportacao::LinhaRefeita(c)));
            verificacaoFalhou = true;
        }
        return true;
    };
    if (!motor::PercorraExportacao(pasta, t.arquivoExportacao, t.textoAusente, relatorio, confira, &total)) return r;
    if (relatorio.manual()) relatorio.acrescenteAtual(QStringLiteral(" - %1%2").arg(total).arg(t.substantivo));
    if (verificacaoFalhou) {
        RelateArquivoAusente(relatorio, QStringLiteral("Erro de leitura em disco no arquivo exportado! Tecle ENTER "
                                                       "para continuar."));
        return r;
    }

    // Other tills sell and fuel meanwhile: the lock their writers take (named after the file) is
    // held from the read to the rename, so what they write lands before the read or in the new
    // file, never in a copy about to be replaced.
    TravaCadastro trava(QFileInfo(t.arquivoRegistros).completeBaseName().toUpper());
    motor::Registros registros(Reg::Tamanho);
    if (!trava.obtida() || !motor::LeiaRegistros(t.arquivoRegistros, Reg::Tamanho, registros)) {
        e.SystemLog(QStringLiteral("Erro em disco ao ler informações do arquivo %1 (atualizando)!").arg(t.nomeRegistros));
        ++r.erros;
        RelateResultado(relatorio, r, QString(), {});
        return r;
    }
    r.encontrado = true;
    const auto leia = [&](qsizetype i) { return Reg::deBytes(QByteArrayView(registros.registro(i), Reg::Tamanho)); };
    const auto grave = [&](qsizetype i, const Reg& reg) { std::copy_n(reg.dados(), Reg::Tamanho, registros.registro(i)); };
    QHash<QString, qsizetype> doEscritorio;
    int32_t proximaChave = 1;
    const qsizetype antigos = registros.quantidade();
    for (qsizetype i = 0; i < antigos; ++i) {
        Reg antigo = leia(i);
        proximaChave = antigo.template leia<"INDEXFIELD">() + 1;
        const QString chave = t.chave(antigo);
        if (chave.isEmpty()) continue;
        if (!doEscritorio.contains(chave)) doEscritorio.insert(chave, i);
        antigo.template grave<"DELETED">(true);
        if (t.conclua) t.conclua(antigo);
        grave(i, antigo);
    }
    registros.reserve(antigos + total);

    // A code the export already gave: the first line holds, the second would become another active
    // record of the same code.
    QSet<QString> importadas;
    int lidas = 0;
    const auto importe = [&](const QString& linha, int numero) {
        ++lidas;
        QStringList c = exportacao::CamposLinha(linha, quantidadeCampos);
        if (t.fip) c.removeLast();
        Reg novo;
        QString chave, log;
        DecisaoLinha decisao = t.monte(c, novo, chave, log);
        if (decisao == DecisaoLinha::Importar && !chave.isEmpty() && importadas.contains(chave)) {
            decisao = DecisaoLinha::Descartar;
            log = QStringLiteral("%1 - Código repetido (%2) na linha %3").arg(t.arquivoExportacao, c.value(0)).arg(numero);
        }
        if (decisao == DecisaoLinha::Importar) importadas.insert(chave);
        if (decisao == DecisaoLinha::Descartar) {
            e.SystemLog(log);
            ++r.descartados;
        } else if (decisao == DecisaoLinha::Importar) {
            const auto antigo = doEscritorio.constFind(chave);
            const bool atualizado = antigo != doEscritorio.constEnd();
            if (atualizado) {
                const qsizetype i = *antigo;
                doEscritorio.erase(antigo);
                const Reg velho = leia(i);
                if (t.mantenha) t.mantenha(velho, novo);
                novo.template grave<"INDEXFIELD">(velho.template leia<"INDEXFIELD">());
                if (t.conclua) t.conclua(novo);
                grave(i, novo);
                ++r.atualizados;
            } else {
                novo.template grave<"INDEXFIELD">(proximaChave++);
                if (t.conclua) t.conclua(novo);
                registros.acrescente(novo.dados());
                ++r.novos;
            }
            if (t.anote) t.anote(novo, c, atualizado);
        }
        relatorio.progresso(total > 0 ? int(int64_t(numero) * 100 / total) : 100);
        return true;
    };
    // The copy changed between the two walks: nothing is written.
    if (!motor::PercorraExportacao(pasta, t.arquivoExportacao, t.textoAusente, relatorio, importe) || lidas != total) {
        e.SystemLog(QStringLiteral("%1: arquivo exportado mudou durante a importação, tabela mantida.").arg(t.arquivoExportacao));
        return ResultadoTabela();
    }
    if (!motor::GraveRegistros(t.arquivoRegistros, registros)) {
        e.SystemLog(QStringLiteral("Erro de gravação em disco ao salvar novo registro no arquivo %1:!").arg(t.nomeRegistros));
        ++r.erros;
        r.encontrado = false;
        r.atualizados = r.novos = 0;
    }
    return r;
}
