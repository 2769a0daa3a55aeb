#include "common/estado.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/md5.h"
#include "common/operador.h"
#include "common/relogio.h"

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QThread>


EstadoMain& frmMain() {
    static EstadoMain estado;
    static const bool iniciado = [] {
        estado.IdThreadPrincipal = reinterpret_cast<quintptr>(QThread::currentThreadId());
        estado.NomeMaquina = QHostInfo::localHostName();
        return true;
    }();
    (void)iniciado;
    return estado;
}

void EstadoMain::definaPastas(const QString& pastaPrograma) {
    PastaPrograma = comBarra(QDir(pastaPrograma).absolutePath());
    PastaDados = comBarra(caminho(PastaPrograma, ModoStandAlone ? "DATA_SA" : "DATA"));
    PastaPDV = comBarra(caminho(PastaPrograma, "DATA/PDV"));
    PastaTemp = comBarra(caminho(PastaDados, "TEMP"));
    PastaShare = comBarra(caminho(PastaDados, "SHARE"));
    PastaLog = comBarra(caminho(PastaPrograma, "LOG/PDV"));
}

bool EstadoMain::ModoSimplesConsulta(bool avisar) {
    if (ModoConsulta && avisar) {
        PedidoOperador p;
        p.tipo = TipoPedido::Atencao;
        p.titulo = QStringLiteral("ATENÇÃO");
        p.texto = QStringLiteral("ATENÇÃO\r\rSistema em modo de SIMPLES CONSULTA. Registro de "
                                 "movimentações/operações com o ECF NÃO permitidos!");
        operador().responda(p);
    }
    return ModoConsulta;
}

// Each line reads the clock once: its file's month and its time come from the same instant.
QString EstadoMain::cabecalhoLog(const QDateTime& agora) const {
    return agora.toString("dd/MM/yyyy HH:mm:ss") + " ECF " + QString::number(NumeroPDV) + " (" +
           NomeMaquina + ") v" + VersaoSistema;
}

void EstadoMain::SystemLog(const QString& texto) {
    const QDateTime agora = relogio().agora();
    const QString nome = "SYSTEM " + agora.toString("MM-yyyy") + ".LOG";
    anexeLinha(caminho(PastaLog, nome), cabecalhoLog(agora) + " N/S " + NumeroSerieECF + "> " + texto);
}

void EstadoMain::GravarLogNomeado(const QString& nome, const QString& mensagem) {
    const QDateTime agora = relogio().agora();
    const QString arquivo = nome + " " + agora.toString("dd-MM-yyyy") + ".LOG";
    anexeLinha(caminho(PastaLog, arquivo), cabecalhoLog(agora) + "> " + mensagem);
}

void EstadoMain::BDLog(const QString& texto, bool mostrar) {
    const QDateTime agora = relogio().agora();
    const QString nome = "BD " + agora.toString("MM-yyyy") + ".LOG";
    anexeLinhas(caminho(PastaLog, nome), {cabecalhoLog(agora), texto.toUpper()});
    if (mostrar) {
        PedidoOperador p;
        p.tipo = TipoPedido::Atencao;
        p.titulo = QStringLiteral("ATENÇÃO");
        p.texto = texto;
        operador().responda(p);
    }
}

void EstadoMain::DebugPDVLog(const QString& texto) {
    if (!DebugPDVAtivo) return;
    const QDateTime agora = relogio().agora();
    const QString nome = "DEBUG PDV " + agora.toString("MM-yyyy") + ".LOG";
    anexeLinha(caminho(PastaLog, nome), cabecalhoLog(agora) + "> " + texto);
}

void EstadoMain::GravarLogMensal(const QString& texto) {
    const QDateTime agora = relogio().agora();
    const QString nome = agora.toString("MM-yyyy") + ".LOG";
    anexeLinha(caminho(PastaLog, nome), cabecalhoLog(agora) + " N/S " + NumeroSerieECF + "> " + texto);
}

void EstadoMain::CaixaLog(int caixa, const QString& mensagem) {
    const QString linha = cabecalhoLog(relogio().agora()) + " N/S " + NumeroSerieECF + "> " + mensagem;
    const QString pasta = caminho(PastaDados, "DOC/CX");
    const QList<int> caixas = caixa > 0 ? QList<int>{caixa} : CaixasAbertos();
    for (int c : caixas) anexeLinha(caminho(pasta, "CX" + QString::number(c) + ".LOG"), linha);
}

QString EstadoMain::MD5DoTexto(const QString& arquivo) {
    const std::optional<QByteArray> md5 = Md5::deArquivo(encontreArquivo(arquivo));
    return md5 ? QString::fromLatin1(md5->toUpper()) : QString();
}

void EstadoMain::ProcessandoAbrir(const QString& titulo) {
    teclaProcessamento_ = false;
    if (janela_) janela_->abra(titulo, true);
}

void EstadoMain::ProcessandoAbrirSemBarra(const QString& titulo) {
    teclaProcessamento_ = false;
    if (janela_) janela_->abra(titulo, false);
}

void EstadoMain::ProcessandoFechar() {
    if (janela_) janela_->feche();
    teclaProcessamento_ = false;
}

void EstadoMain::ProcessandoProgresso(int posicao) {
    if (janela_) janela_->progresso(posicao);
}

void EstadoMain::ProcessandoProgressoGeral(int posicao) {
    if (janela_) janela_->progressoGeral(posicao);
}

bool EstadoMain::ProcessandoTeclaPressionada() {
    const bool marcada = teclaProcessamento_;
    teclaProcessamento_ = false;
    return marcada;
}

QString EstadoMain::PastaDFe() const { return comBarra(caminho(PastaPrograma, QStringLiteral("DFE"))); }
