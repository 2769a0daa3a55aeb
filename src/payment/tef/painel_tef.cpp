#include "payment/tef/painel_tef.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "payment/tef/frmtefdedicada_status.h"

#include <memory>

namespace {

std::unique_ptr<TfrmTEFDedicada_Status>& janela() {
    static std::unique_ptr<TfrmTEFDedicada_Status> j;
    return j;
}

std::function<void(bool, const QString&, const QString&)>& painel() {
    static std::function<void(bool, const QString&, const QString&)> p;
    return p;
}

QString linha(const QString& texto) {
    return texto.isEmpty() ? QString::fromLatin1(StatusTEFDedicada::Processando) : UpperCaseAcentuado(texto);
}

void abraJanela() {
    if (janela()) return;
    janela() = std::make_unique<TfrmTEFDedicada_Status>(statusTEFDedicada());
    operador().exibaNaoModal(*janela(), QString::fromLatin1(TfrmTEFDedicada_Status::NomeForma));
}

}  // namespace

void StatusTEFDedicada::definaOperador(const QString& texto) {
    operador_ = linha(texto);
    mudou();
}

void StatusTEFDedicada::definaCliente(const QString& texto) {
    cliente_ = linha(texto);
    mudou();
}

void StatusTEFDedicada::inicieDialogo() {
    dialogoAtivo_ = true;
    cancelar_ = false;
    operador_ = cliente_ = QString::fromLatin1(Processando);
    mudou();
}

bool StatusTEFDedicada::FormKeyDown(int tecla) {
    if (tecla != Qt::Key_Escape || !dialogoAtivo_) return false;
    EmitaBipe();
    if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("Deseja cancelar o processo?"), mtWarning, 0,
                              mrNo, mbYes | mbNo) == mrYes)
        cancelar_ = true;
    return true;
}

StatusTEFDedicada& statusTEFDedicada() {
    static StatusTEFDedicada s;
    return s;
}

void TEFDedicadaStatusOperador(const QString& texto) {
    abraJanela();
    statusTEFDedicada().definaOperador(texto);
}

void TEFDedicadaStatusCliente(const QString& texto) {
    abraJanela();
    statusTEFDedicada().definaCliente(texto);
}

void TEFDedicadaStatus(const QString& texto) {
    abraJanela();
    statusTEFDedicada().definaOperador(texto);
    statusTEFDedicada().definaCliente(texto);
}

void TEFDedicadaStatusFechar() {
    if (!janela()) return;
    janela()->close();
    janela().reset();
}

bool TEFDedicadaStatusAberto() { return bool(janela()); }

void TEFMostrarMensagem(const QString& primeiro, const QString& segundo) {
    EstadoMain& e = frmMain();
    e.MostrarStatus(segundo.isEmpty() ? primeiro : primeiro + '\n' + segundo);
    if (painel()) painel()(true, primeiro, segundo);
    anexeLinha(caminho(e.PastaLog, QStringLiteral("TEF DISCADA ") + relogio().agora().toString(QStringLiteral("MMyyyy")) +
                                       QStringLiteral(".LOG")),
               relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" > ") +
                   AlinheTextoEsquerda(primeiro, 80) + AlinheTextoEsquerda(segundo, 80));
}

void TEFOcultarMensagem() {
    if (painel()) painel()(false, {}, {});
}

void TEFDiscadaLog(const QString& texto) {
    const QDateTime agora = relogio().agora();
    anexeLinhas(caminho(frmMain().PastaLog, QStringLiteral("TEF DISCADA ") + agora.toString(QStringLiteral("MM-yyyy")) +
                                                QStringLiteral(".LOG")),
                {agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss ")) + QString(40, '*'), texto});
}

void instalePainelTEF(std::function<void(bool, const QString&, const QString&)> p) { painel() = std::move(p); }
bool PainelTEFInstalado() { return bool(painel()); }
