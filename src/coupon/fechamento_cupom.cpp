#include "coupon/fechamento_cupom.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/codec.h"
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

#include <exception>
#include <utility>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {

// The step log of the coupon being closed stays open between its lines while a closing runs (it
// writes some thirty); outside one, and for another coupon's log, each line opens the file.
struct LogPassosAberto {
    bool ativo = false;
    QFile arquivo;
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

// An empty file beside the step logs, made once the screen is free, that the next closing's log
// takes by its name: the file's creation is off the operator's wait.
QString arquivoLogReserva() { return caminho(frmMain().PastaLog, QStringLiteral("DEBUG_FecheCupom.RESERVA")); }

}  // namespace

SessaoLogPassosFechamento::SessaoLogPassosFechamento() { logPassosAberto().ativo = true; }
SessaoLogPassosFechamento::~SessaoLogPassosFechamento() {
    logPassosAberto().ativo = false;
    logPassosAberto().arquivo.close();
}

void ReserveLogPassosFechamento() {
    const int fd = ::open(QFile::encodeName(arquivoLogReserva()).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) ::close(fd);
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
        aberto.nome = caminho(m.PastaLog, QStringLiteral("DEBUG_FecheCupom_") + IntToStrZeros(12, chave) +
                                              QStringLiteral(".LOG"));
    }
    const QString arquivo = aberto.nome;
    if (texto.isEmpty()) {
        if (aberto.arquivo.fileName() == arquivo) aberto.arquivo.close();
        if (QFile::exists(arquivo)) ApagueArquivo(arquivo);
        return;
    }
    const QString linha = MomentoRelogio() + ' ' + m.VersaoSistema + QStringLiteral(" : ") + texto;
    if (aberto.ativo) {
        if (aberto.arquivo.isOpen() && aberto.arquivo.fileName() != arquivo) aberto.arquivo.close();
        if (!aberto.arquivo.isOpen()) {
            aberto.arquivo.setFileName(arquivo);
            // A new log takes the empty file made after the last closing, never one already there.
            if (chave > 0)
                ::renameat2(AT_FDCWD, QFile::encodeName(arquivoLogReserva()).constData(), AT_FDCWD,
                            QFile::encodeName(arquivo).constData(), RENAME_NOREPLACE);
            if (!aberto.arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
                QDir().mkpath(QFileInfo(arquivo).absolutePath());
                aberto.arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
            }
        }
        const QByteArray bytes = Codec::paraWin1252(linha) + "\r\n";
        if (aberto.arquivo.isOpen() && aberto.arquivo.write(bytes) == bytes.size()) return;
        aberto.arquivo.close();
    }
    // One new file per coupon, written only here: by its exact name.
    anexeLinhaNomeExato(arquivo, linha);
}

bool GraveCabecalhoAberto(const RegCupom& cabecalho, const ContextoCupomSQL& contexto) {
    RegCupom linha = cabecalho;
    linha.grave<"INDEXFIELD">(ChaveDocumentoAberto());
    return frmVendas_Main_RegraveCupomAberto(linha, contexto);
}
