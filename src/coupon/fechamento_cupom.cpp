#include "coupon/fechamento_cupom.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/descritor.h"
#include "common/dia_relogio.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "coupon/comprovantes_venda.h"
#include "coupon/cupom_registros.h"
#include "coupon/cupom_sql.h"
#include "coupon/estado_cupom.h"
#include "coupon/fidelidade_cupom.h"
#include "coupon/grande_total.h"
#include "coupon/grava_cupom.h"
#include "coupon/historico_ucf.h"
#include "coupon/opn.h"
#include "data/bd.h"
#include "printers/impfiscal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringBuilder>

#include <exception>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

namespace {

// The open log's descriptor with the name it was taken under.
struct LogAberto {
    Descritor arquivo;
    QString nome;
    void feche() {
        arquivo.feche();
        nome.clear();
    }
    void tome(LogAberto& outro, const QString& novoNome) {
        arquivo.adote(outro.arquivo.solte());
        outro.nome.clear();
        nome = novoNome;
    }
    bool abra(const QString& n) {
        nome = n;
        if (arquivo.abra(n, O_WRONLY | O_APPEND | O_CREAT)) return true;
        nome.clear();
        return false;
    }
};

// The step log of the coupon being closed stays open between its lines while a closing runs (it
// writes some thirty); outside one, and for another coupon's log, each line opens the file.
struct LogPassosAberto {
    bool ativo = false;
    LogAberto arquivo;
    // The empty file made after the last closing, kept open for the next closing's log.
    LogAberto reserva;
    // The last line's key with its file name: a closing writes some twenty lines to one file.
    int32_t chave = 0;
    QString pasta, nome;
};
LogPassosAberto& logPassosAberto() {
    static LogPassosAberto l;
    return l;
}

std::function<void(const char*)>& passoFechamento() {
    static std::function<void(const char*)> p;
    return p;
}

// An empty file beside the step logs, made after the closing, that the next closing's log
// takes by its name: the file's creation is off the operator's wait.
QString arquivoLogReserva() { return caminho(frmMain().PastaLog, QStringLiteral("DEBUG_FecheCupom.RESERVA")); }

QString arquivoLogPassos(int32_t chave) {
    return caminho(frmMain().PastaLog, QStringLiteral("DEBUG_FecheCupom_") + IntToStrZeros(12, chave) + QStringLiteral(".LOG"));
}

// The reserved file let go; one made under another closing's log name goes with it while it is
// still the empty file made for it.
void descarteReserva(LogAberto& reserva) {
    if (reserva.arquivo.aberto() && !reserva.nome.isEmpty() && reserva.nome != arquivoLogReserva()) {
        struct stat st {};
        if (::fstat(reserva.arquivo.fd(), &st) == 0 && st.st_size == 0 && reserva.arquivo.mesmoArquivo(reserva.nome))
            ::unlink(QFile::encodeName(reserva.nome).constData());
    }
    reserva.feche();
}

}  // namespace

SessaoLogPassosFechamento::SessaoLogPassosFechamento() { logPassosAberto().ativo = true; }
SessaoLogPassosFechamento::~SessaoLogPassosFechamento() {
    logPassosAberto().ativo = false;
    logPassosAberto().arquivo.feche();
}

void ReserveLogPassosFechamento(int32_t chaveProxima) {
    LogAberto& reserva = logPassosAberto().reserva;
    const QString proprio = chaveProxima > 0 ? arquivoLogPassos(chaveProxima) : QString();
    if (!proprio.isEmpty() && reserva.nome == proprio && reserva.arquivo.mesmoArquivo(proprio)) return;
    descarteReserva(reserva);
    // Never a log already there.
    for (const QString& nome : {proprio, arquivoLogReserva()}) {
        if (nome.isEmpty()) continue;
        if (reserva.arquivo.abra(nome, O_WRONLY | O_APPEND | O_CREAT | O_EXCL)) {
            reserva.nome = nome;
            return;
        }
    }
}

bool DocumentoEletronicoEmitidoSemGravar(const RegCupom& cabecalho) {
    return Cupom_IsDFe(cabecalho) && cabecalho.leia<"NUMERO_COO">() > 0;
}

const QString MensagemFalhaBaixaAbastecimentos = QStringLiteral(
    "ATENÇÃO\r\rNão foi possível baixar os abastecimentos deste cupom fiscal no módulo de automação das bombas! Eles "
    "continuam reservados para este PDV e serão baixados ao abrir novamente a tela de vendas. Informe ao gerente "
    "responsável!");

Valor ValorPagoCabecalho(const RegCupom& cabecalho) {
    Valor pago;
    for (int k = 0; k < 4; ++k)
        if (cabecalho.leia<"FORMAPG_COD">(k) >= 0) pago += cabecalho.leia<"VALOR">(k);
    return pago;
}

bool CupomFechadoSemGravar(const RegCupom& cabecalho) {
    const EstadoMain& m = frmMain();
    if (m.PortaECF <= 0 || m.ModoDFe() || cabecalho.leia<"NUMERO_COO">() <= 0) return false;
    if (ValorPagoCabecalho(cabecalho).bruto() <= 0) return false;
    const uint16_t porta = uint16_t(m.PortaECF);
    bool aberto = true;
    QString coo;
    if (ImpFiscal_CupomFiscalAberto(porta, aberto) != 0 || aberto || ImpFiscal_NumeroCupom(porta, coo) != 0) return false;
    return TextoToInteiro(coo.trimmed()) >= cabecalho.leia<"NUMERO_COO">();
}

void instalePassoFechamento(std::function<void(const char*)> p) { passoFechamento() = std::move(p); }
void PassoFechamento(const char* nome) {
    if (passoFechamento()) passoFechamento()(nome);
}

void GraveLogPassoFecheCupom(int32_t chave, const QString& texto) {
    const EstadoMain& m = frmMain();
    LogPassosAberto& aberto = logPassosAberto();
    if (aberto.nome.isEmpty() || aberto.chave != chave || aberto.pasta != m.PastaLog) {
        aberto.chave = chave;
        aberto.pasta = m.PastaLog;
        aberto.nome = arquivoLogPassos(chave);
    }
    const QString arquivo = aberto.nome;
    if (texto.isEmpty()) {
        if (aberto.arquivo.nome == arquivo) aberto.arquivo.feche();
        if (QFile::exists(arquivo)) ApagueArquivo(arquivo);
        return;
    }
    // Made in one piece: a closing writes some twenty-five lines.
    const QString linha = MomentoRelogio() % QLatin1Char(' ') % m.VersaoSistema % QLatin1StringView(" : ") % texto;
    if (aberto.ativo) {
        if (aberto.arquivo.arquivo.aberto() && aberto.arquivo.nome != arquivo) aberto.arquivo.feche();
        if (!aberto.arquivo.arquivo.aberto()) {
            // A new log takes the empty file made after the last closing (through the open kept
            // since): made under its own name, or renamed to it, never one already there.
            LogAberto& feito = aberto.reserva;
            const QString reserva = arquivoLogReserva();
            if (chave > 0 && feito.nome == arquivo && feito.arquivo.mesmoArquivo(arquivo)) {
                aberto.arquivo.tome(feito, arquivo);
            } else {
                // Made for another sale's key, it is not this one's.
                if (!feito.nome.isEmpty() && feito.nome != reserva) descarteReserva(feito);
                if (chave > 0 &&
                    ::renameat2(AT_FDCWD, QFile::encodeName(reserva).constData(), AT_FDCWD,
                                QFile::encodeName(arquivo).constData(), RENAME_NOREPLACE) == 0 &&
                    feito.arquivo.mesmoArquivo(arquivo)) {
                    aberto.arquivo.tome(feito, arquivo);
                } else if (!aberto.arquivo.abra(arquivo)) {
                    QDir().mkpath(QFileInfo(arquivo).absolutePath());
                    aberto.arquivo.abra(arquivo);
                }
            }
        }
        QByteArray bytes = Codec::paraWin1252(linha);
        bytes.append("\r\n", 2);
        if (aberto.arquivo.arquivo.aberto() && aberto.arquivo.arquivo.escreva(bytes)) return;
        aberto.arquivo.feche();
    }
    // One new file per coupon, written only here: by its exact name.
    anexeLinhaNomeExato(arquivo, linha);
}

bool GraveCabecalhoAberto(const RegCupom& cabecalho, const ContextoCupomSQL& contexto) {
    RegCupom linha = cabecalho;
    linha.grave<"INDEXFIELD">(ChaveDocumentoAberto());
    return frmVendas_Main_RegraveCupomAberto(linha, contexto);
}
