#pragma once
// The one way every master-data table of the back office becomes its record file. The records
// the back office gave before (those with a back-office code) are flagged deleted, each line of
// the export revives or replaces the one of its match key under its old key, or adds a record with
// the next key; records created at the till are left as they are. The new file is written beside
// the old one a lot of records at a time and put in its place in one rename, so a run stopped
// anywhere leaves the old file or the new one, never a file half updated, and running the same
// export again gives the same file. The file's writers' network lock is held from the read to the
// rename.
#include "common/arquivo_substituto.h"
#include "common/estado.h"
#include "data/records/arquivo_registros.h"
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
#include <span>
#include <vector>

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

// The records an import reads or writes at once (4 096 unless set), and the most it held at once
// since the count was cleared.
qsizetype LoteRegistros();
void DefinaLoteRegistros(qsizetype registros);
qsizetype MaiorLoteRegistros();
void ZereMaiorLoteRegistros();
void AnoteLoteRegistros(qsizetype registros);

// The file's records a lot at a time, in order, each lot with the place of its first record; false
// when a lot could not be read or cada answered false (a missing file, nullptr, has none).
bool PercorraLotesRegistros(ArquivoRegistros* arquivo, int tamanho,
                            const std::function<bool(QByteArray& lote, qsizetype primeiro)>& cada);
// A record file changed a lot at a time: muda sees each record in place and answers whether it
// changed it; the file is rewritten whole, in one rename, only when one did.
enum class Reescrita { SemMudanca, Reescrito, FalhaLeitura, FalhaGravacao };
Reescrita ReescrevaRegistros(const QString& arquivo, int tamanho, const std::function<bool(char* registro)>& muda);

// The back office's records of the old file by the hash of their match key: 16 bytes a record,
// where the key itself would cost some hundred; a match is confirmed on the record read again.
class ChavesAntigas {
public:
    struct Entrada {
        size_t hash;
        uint32_t posicao;
        uint32_t tomada;  // a line of the export took it
    };
    void acrescente(const QString& chave, qsizetype posicao) { entradas_.push_back({qHash(chave), uint32_t(posicao), 0}); }
    void ordene();
    // The records whose key has the hash of chave, in file order.
    std::span<Entrada> candidatas(const QString& chave);

private:
    std::vector<Entrada> entradas_;
};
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
    FalhaAbertura falhaAbertura = FalhaAbertura::Nenhuma;
    std::unique_ptr<ArquivoRegistros> antigo;
    if (trava.obtida()) antigo = abraArquivoRegistros(t.arquivoRegistros, Reg::Tamanho, ModoAbertura::Leitura, &falhaAbertura);
    const auto erroLeitura = [&] {
        e.SystemLog(QStringLiteral("Erro em disco ao ler informações do arquivo %1 (atualizando)!").arg(t.nomeRegistros));
        ++r.erros;
        RelateResultado(relatorio, r, QString(), {});
        return r;
    };
    const qsizetype antigos = antigo ? qsizetype(antigo->quantidade()) : 0;
    if (!trava.obtida() || (!antigo && falhaAbertura != FalhaAbertura::Ausente) || antigos < 0) return erroLeitura();
    r.encontrado = true;
    // The old record at a place, as the new file holds it before the export's lines: the back
    // office's ones flagged deleted.
    // The export mostly follows the file's order: the old records are read back a lot at a time.
    QByteArray loteAntigo;
    qsizetype inicioLoteAntigo = 0;
    const auto leiaAntigo = [&](qsizetype i, Reg& reg) {
        if (i < inicioLoteAntigo || i >= inicioLoteAntigo + loteAntigo.size() / Reg::Tamanho) {
            const qsizetype n = std::min(std::max<qsizetype>(motor::LoteRegistros(), 1), antigos - i);
            loteAntigo.resize(n * Reg::Tamanho);
            motor::AnoteLoteRegistros(n);
            inicioLoteAntigo = i;
            if (n <= 0 || !antigo->posicione(i) || !antigo->leia(loteAntigo.data(), n)) {
                loteAntigo.clear();
                return false;
            }
        }
        reg = Reg::deBytes(QByteArrayView(loteAntigo).sliced((i - inicioLoteAntigo) * Reg::Tamanho, Reg::Tamanho));
        return true;
    };
    const auto marque = [&](Reg& antigoReg) {
        antigoReg.template grave<"DELETED">(true);
        if (t.conclua) t.conclua(antigoReg);
    };
    enum class Parada { Nenhuma, Leitura, Mudou } parada = Parada::Nenhuma;
    const bool gravado = SubstituaArquivo(t.arquivoRegistros, [&](QFile& novoArquivo) {
        const auto graveEm = [&](qsizetype i, const char* dados, qsizetype n) {
            return novoArquivo.seek(qint64(i) * Reg::Tamanho) &&
                   novoArquivo.write(dados, qint64(n) * Reg::Tamanho) == qint64(n) * Reg::Tamanho;
        };
        // The lines' records, gathered while their places follow one another, up to a lot.
        QByteArray pendentes;
        qsizetype inicioPendentes = 0;
        const auto descarregue = [&] {
            const bool ok = pendentes.isEmpty() || graveEm(inicioPendentes, pendentes.constData(), pendentes.size() / Reg::Tamanho);
            pendentes.clear();
            return ok;
        };
        const auto graveLinha = [&](qsizetype i, const Reg& reg) {
            const qsizetype n = pendentes.size() / Reg::Tamanho;
            if (n > 0 && (i != inicioPendentes + n || n >= motor::LoteRegistros()) && !descarregue()) return false;
            if (pendentes.isEmpty()) inicioPendentes = i;
            pendentes.append(reg.dados(), Reg::Tamanho);
            motor::AnoteLoteRegistros(pendentes.size() / Reg::Tamanho);
            return true;
        };
        // The old file a lot at a time: the back office's records flagged deleted as they go to
        // the new file, and their keys noted.
        motor::ChavesAntigas doEscritorio;
        int32_t proximaChave = 1;
        bool loteGravado = true;
        const bool copiado = motor::PercorraLotesRegistros(antigo.get(), Reg::Tamanho, [&](QByteArray& bloco, qsizetype inicio) {
            const qsizetype n = bloco.size() / Reg::Tamanho;
            for (qsizetype j = 0; j < n; ++j) {
                char* bytes = bloco.data() + j * Reg::Tamanho;
                Reg registro = Reg::deBytes(QByteArrayView(bytes, Reg::Tamanho));
                proximaChave = registro.template leia<"INDEXFIELD">() + 1;
                const QString chave = t.chave(registro);
                if (chave.isEmpty()) continue;
                doEscritorio.acrescente(chave, inicio + j);
                marque(registro);
                std::copy_n(registro.dados(), Reg::Tamanho, bytes);
            }
            loteGravado = graveEm(inicio, bloco.constData(), n);
            return loteGravado;
        });
        if (!copiado) {
            // a lot the new file refused is a write failure, not the old file's
            if (loteGravado) parada = Parada::Leitura;
            return false;
        }
        doEscritorio.ordene();
        // The first old record of a key, and whether a line already took it; nullptr when none.
        const auto encontre = [&](const QString& chave, Reg& velho) -> motor::ChavesAntigas::Entrada* {
            for (motor::ChavesAntigas::Entrada& c : doEscritorio.candidatas(chave)) {
                if (!leiaAntigo(c.posicao, velho)) {
                    parada = Parada::Leitura;
                    return nullptr;
                }
                if (t.chave(velho) == chave) return &c;
            }
            return nullptr;
        };

        // A code the export already gave: the first line holds, the second would become another
        // active record of the same code. Those matched in the old file are marked there.
        QSet<QString> novas;
        qsizetype quantidade = antigos;
        int lidas = 0;
        bool falhouGravacao = false;
        const auto importe = [&](const QString& linha, int numero) {
            ++lidas;
            QStringList c = exportacao::CamposLinha(linha, quantidadeCampos);
            if (t.fip) c.removeLast();
            Reg novo;
            QString chave, log;
            DecisaoLinha decisao = t.monte(c, novo, chave, log);
            Reg velho;
            motor::ChavesAntigas::Entrada* casada = nullptr;
            if (decisao == DecisaoLinha::Importar && !chave.isEmpty()) {
                casada = encontre(chave, velho);
                if (parada == Parada::Leitura) return false;
                if ((casada && casada->tomada) || (!casada && novas.contains(chave))) {
                    decisao = DecisaoLinha::Descartar;
                    log = QStringLiteral("%1 - Código repetido (%2) na linha %3").arg(t.arquivoExportacao, c.value(0)).arg(numero);
                }
            }
            if (decisao == DecisaoLinha::Descartar) {
                e.SystemLog(log);
                ++r.descartados;
            } else if (decisao == DecisaoLinha::Importar) {
                const bool atualizado = casada != nullptr;
                qsizetype lugar = quantidade;
                if (atualizado) {
                    casada->tomada = 1;
                    lugar = casada->posicao;
                    marque(velho);
                    if (t.mantenha) t.mantenha(velho, novo);
                    novo.template grave<"INDEXFIELD">(velho.template leia<"INDEXFIELD">());
                    ++r.atualizados;
                } else {
                    if (!chave.isEmpty()) novas.insert(chave);
                    novo.template grave<"INDEXFIELD">(proximaChave++);
                    ++quantidade;
                    ++r.novos;
                }
                if (t.conclua) t.conclua(novo);
                if (!graveLinha(lugar, novo)) {
                    falhouGravacao = true;
                    return false;
                }
                if (t.anote) t.anote(novo, c, atualizado);
            }
            relatorio.progresso(total > 0 ? int(int64_t(numero) * 100 / total) : 100);
            return true;
        };
        const bool percorrida = motor::PercorraExportacao(pasta, t.arquivoExportacao, t.textoAusente, relatorio, importe);
        if (parada == Parada::Leitura || falhouGravacao || !descarregue()) return false;
        // The copy changed between the two walks: nothing is written.
        if (!percorrida || lidas != total) {
            parada = Parada::Mudou;
            return false;
        }
        return true;
    });
    if (parada == Parada::Leitura) {
        r = ResultadoTabela();
        return erroLeitura();
    }
    if (parada == Parada::Mudou) {
        e.SystemLog(QStringLiteral("%1: arquivo exportado mudou durante a importação, tabela mantida.").arg(t.arquivoExportacao));
        return ResultadoTabela();
    }
    if (!gravado) {
        e.SystemLog(QStringLiteral("Erro de gravação em disco ao salvar novo registro no arquivo %1:!").arg(t.nomeRegistros));
        ++r.erros;
        r.encontrado = false;
        r.atualizados = r.novos = 0;
    }
    return r;
}
