#include "dfe/formularios/dependencias_dfe.h"

#include "common/caminhos.h"
#include "common/desktop.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/processos.h"
#include "dfe/externo/assinatura_xml.h"
#include "dfe/externo/configuracao_dfe.h"
#include "dfe/spooler/transmissor_spooler.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct DigestosDependencias {
    QString nfce, nfe, script;
};

DigestosDependencias& digestosDependencias() {
    // No installer goes with this build: the components are installed with the program.
    static DigestosDependencias d;
    return d;
}

constexpr int LimiteInstaladorMs = 30 * 60 * 1000;

bool dependenciaConfere(const QString& arquivo, const QString& esperado) {
    if (!QFileInfo(arquivo).isFile()) return false;
    const QString digesto = DigestoArquivoDependencia(arquivo);
    if (!esperado.isEmpty() && digesto.compare(esperado, Qt::CaseInsensitive) == 0) return true;
    CopieParaClipboard(digesto);
    return false;
}

}  // namespace

bool VerificarComponenteNFCe() {
    return !DFe_CaminhoTransmissor().isEmpty() && !PastaEsquemasDFe().isEmpty() && InicieBibliotecasXml();
}

QString ArquivoInstaladorNFCe() {
    return caminho(frmMain().PastaPrograma, QStringLiteral("Dependencias/NFCe/DependenciasPEMUNFCe.exe"));
}

QString ArquivoInstaladorNFe() {
    return caminho(frmMain().PastaPrograma, QStringLiteral("Dependencias/NFe/DependenciasRIDOVEd.exe"));
}

QString ArquivoAtualizaDependencias() { return caminho(frmMain().PastaPrograma, QStringLiteral("AtualizaDependencias.bat")); }

void instaleDigestosDependencias(const QString& nfce, const QString& nfe, const QString& script) {
    digestosDependencias() = {nfce, nfe, script};
}

QString DigestoArquivoDependencia(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return {};
    return QString::fromLatin1(h.result().toHex().toUpper());
}

bool AtualizacaoDependenciasDFE::InstaladorNFCeAtualizado(const QString& arquivo) {
    return dependenciaConfere(arquivo, digestosDependencias().nfce);
}

bool AtualizacaoDependenciasDFE::InstaladorNFeAtualizado(const QString& arquivo) {
    return dependenciaConfere(arquivo, digestosDependencias().nfe);
}

void AtualizacaoDependenciasDFE::Instale() {
    const QString marca = caminho(frmMain().PastaPrograma, QStringLiteral("DEPEND_SILENT.ON"));
    // An installation that did not finish is run again with the installers' plain silent switch.
    const QString chave = QFileInfo::exists(marca) ? QStringLiteral("/silent") : QStringLiteral("/verysilent");
    QFile(marca).open(QIODevice::WriteOnly);
    Instalando = true;
    const auto execute = [this](const QString& programa, const QStringList& argumentos) {
        return Execute ? Execute(programa, argumentos) : ExecuteEAguarde(programa, argumentos, LimiteInstaladorMs);
    };
    QString falha;
    bool rodou = false;
    const struct {
        QString arquivo;
        bool (*atual)(const QString&);
        const char* tipo;
    } instaladores[] = {{ArquivoInstaladorNFCe(), &InstaladorNFCeAtualizado, "NFCe"},
                        {ArquivoInstaladorNFe(), &InstaladorNFeAtualizado, "NFe"}};
    for (const auto& i : instaladores) {
        const QString nome = QFileInfo(i.arquivo).fileName();
        if (!i.atual(i.arquivo)) {
            falha = QStringLiteral("O instalador de dependencias \"%1\" não é a versão mais recente.").arg(nome);
            break;
        }
        const int saida = execute(i.arquivo, {chave});
        if (saida < 0) {
            falha = QStringLiteral("Falha ao tentar executar instalador \"%1\" para %2.").arg(nome, QLatin1String(i.tipo));
            break;
        }
        rodou = true;
    }
    if (falha.isEmpty() && rodou) {
        if (!(Componentes ? Componentes() : VerificarComponenteNFCe()))
            falha = QStringLiteral("Um dos instaladores não executou até o final.");
        else {
            const QString script = ArquivoAtualizaDependencias();
            const bool confere = dependenciaConfere(script, digestosDependencias().script);
            const bool iniciou = confere && (ExecuteSemEsperar ? ExecuteSemEsperar(script, {}) : ExecuteComando(script, {}));
            if (!iniciou) falha = QStringLiteral("Falha ao tentar atualizar arquivos dependências para NFCe e NFe.");
        }
    }
    if (!falha.isEmpty()) {
        Mensagem = QStringLiteral("Falha na execução da atualização dos componentes: ") + falha +
                   QStringLiteral("\rFinalize o PEMUPDV e execute novamente!");
        TfrmMyTimerDialog::MostreReinicializacaoNecessaria(Mensagem, true);
    } else {
        QFile::remove(marca);
        if (rodou) {
            Mensagem = QStringLiteral("Instalação dos componentes realizada com sucesso!\rFinalize o PEMUPDV e execute novamente!");
            TfrmMyTimerDialog::MostreReinicializacaoNecessaria(Mensagem, true);
        }
    }
    Instalando = false;
}

TfrmAtualizacaoDependenciasDFE::TfrmAtualizacaoDependenciasDFE(AtualizacaoDependenciasDFE& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica) {
    setObjectName(QString::fromLatin1(NomeForma));
    auto* v = new QVBoxLayout(this);
    auto* estacao = new QLabel(frmMain().NomeFantasia);
    estacao->setObjectName(QStringLiteral("lblEstacao"));
    estacao->setAlignment(Qt::AlignCenter);
    auto* aviso = new QLabel(QStringLiteral("Por favor aguarde!\n\nEstamos atualizando a versão de componentes para emissão "
                                            "de NFe e NFCe.\n\nInformaremos assim que a instalação for concluída."));
    aviso->setObjectName(QStringLiteral("lblAviso"));
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setWordWrap(true);
    const QScreen* tela = screen();
    const int altura = tela ? tela->geometry().height() : 768;
    QFont fonte = aviso->font();
    fonte.setPointSize(altura >= 901 ? 60 : altura > 768 ? 45 : 40);
    aviso->setFont(fonte);
    v->addStretch(1);
    v->addWidget(estacao);
    v->addWidget(aviso);
    v->addStretch(1);
    setWindowState(Qt::WindowFullScreen);
}

void TfrmAtualizacaoDependenciasDFE::showEvent(QShowEvent* evento) {
    FormularioModal::showEvent(evento);
    if (iniciou_) return;
    iniciou_ = true;
    QTimer::singleShot(1000, this, [this] {
        logica_.Instale();
        terminou_ = true;
        done(mrOk);
    });
}

void TfrmAtualizacaoDependenciasDFE::keyPressEvent(QKeyEvent* evento) { evento->accept(); }

void TfrmAtualizacaoDependenciasDFE::ExibaAtualizacao() {
    AtualizacaoDependenciasDFE logica;
    TfrmAtualizacaoDependenciasDFE forma(logica);
    operador().exibaModal(forma, QString::fromLatin1(NomeForma));
}

bool VerifiqueDependenciasDFE() {
    const bool instaladorAtual = AtualizacaoDependenciasDFE::InstaladorNFeAtualizado(ArquivoInstaladorNFe());
    if (VerificarComponenteNFCe()) return true;
    if (instaladorAtual) TfrmAtualizacaoDependenciasDFE::ExibaAtualizacao();
    else
        TfrmMyTimerDialog::MostreReinicializacaoNecessaria(
            QStringLiteral("Os arquivos para instalação automática das dependências não foram encontrados!\r"
                           "Instale do PEMUPDV com dependências ou execute o instalador manual."),
            true);
    return false;
}
