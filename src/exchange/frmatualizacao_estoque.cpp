#include "exchange/frmatualizacao_estoque.h"

#include "cash/fechamento/exclusividade_fechamento.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/copia_arquivo.h"
#include "coupon/opn.h"
#include "common/dialogs/calendario_dlg.h"
#include "common/dialogs/formulario_modal.h"
#include "common/dialogs/frmcalendariodlg.h"
#include "common/estado.h"
#include "common/lista_arquivos.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/system_ini.h"
#include "exchange/atualizacao_dados.h"
#include "exchange/atualizacao_estoque.h"
#include "exchange/empresa_exportacao.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int ModoPastaEstoque = 15;
}

AtualizacaoEstoqueTela::AtualizacaoEstoqueTela() {
    pasta_ = LeiaConfigArquivo(ArquivoSystemIni(), QStringLiteral("EXPORTPATH"));
    if (pasta_.isEmpty()) pasta_ = frmMain().PastaShare;
}

QString AtualizacaoEstoqueTela::titulo() const {
    const QString ultima = LeiaConfigArquivo(ArquivoSystemIni(), QStringLiteral("DATAULTIMAATUALIZACAOESTOQUE"));
    if (ultima.isEmpty()) return QStringLiteral("Atualização de estoque e saldo");
    return QStringLiteral("Atualização de estoque e saldo (última em %1)").arg(ultima);
}

namespace {

// The company step of this screen runs as the unattended update does: nothing on the screen.
class RelatorioSemTela final : public RelatorioImportacao {
public:
    bool manual() const override { return false; }
};

}  // namespace

bool AtualizacaoEstoqueTela::inicie() {
    if (!podeIniciar()) return false;
    EstadoMain& e = frmMain();
    QString origem = pasta_.trimmed();
    if (!origem.endsWith(QLatin1Char('/')) && !origem.endsWith(QLatin1Char('\\'))) origem += QLatin1Char('/');
    pasta_ = origem;
    if (!UnidadePronta(origem, QStringLiteral("Erro de leitura no drive e/ou drive inexistente!"),
                       QStringLiteral("Nenhum disco foi encontrado no drive %1:!")))
        return false;
    if (!QFile::exists(encontreArquivo(origem, QStringLiteral("POSICAO.PEMU")))) {
        MostreInformacao(QStringLiteral("Arquivo de posição do estoque não foi encontrado em %1").arg(origem));
        return false;
    }
    executando_ = true;
    QDir().mkpath(e.PastaTemp);
    ApagueArquivosMascara(caminho(e.PastaTemp, QStringLiteral("*.PEMU")));
    for (const QString& nome : ListaArquivosMascara(caminho(origem, QStringLiteral("*.PEMU")))) {
        if (!CopieArquivo(caminho(origem, nome), caminho(e.PastaTemp, nome))) {
            MostreErro(QStringLiteral("ERRO DE LEITURA EM \"%1\" NO ARQUIVO \"%2\"!\r\rO Processo de atualização será "
                                      "cancelado! Faça uma nova exportação dos dados no PEMU Norvale ou substitua a "
                                      "mídia utilizada!")
                           .arg(origem, nome));
            executando_ = false;
            encerrada_ = true;
            return false;
        }
    }
    GraveConfigArquivo(ArquivoSystemIni(), QStringLiteral("Path de Exportacao dos Arquivos PEMU Norvale"),
                       QStringLiteral("EXPORTPATH"), origem);
    // A sale elsewhere would be counted again; a closing reads the stock the update rewrites.
    if (CupomAbertoEmOutroPDV()) {
        MostreInformacao(QStringLiteral("Existe(m) venda(s) sendo realizada(s) neste momento impossibilitando a "
                                        "execução deste procedimento!"));
        executando_ = false;
        encerrada_ = true;
        return false;
    }
    if (TurnoEmFechamento() > 0) {
        MostreInformacao(QStringLiteral("Atualização não será realizada pois existe um caixa em fechamento neste momento!"));
        executando_ = false;
        encerrada_ = true;
        return false;
    }
    QString motivo;
    OpcoesTravaRede trava;
    trava.motivo = &motivo;
    if (!e.TravarArquivoControle(QStringLiteral("ATUALIZANDO_DADOS"), trava)) {
        MostreInformacao(QStringLiteral("Atualização de dados em andamento em outra estação (%1)!").arg(motivo));
        executando_ = false;
        encerrada_ = true;
        return false;
    }
    bool executada = false;
    bool empresa = false;
    if (UtilizarImportacaoFormato_FIP()) {
        // The older form's company file is read from the export where it is.
        RelatorioSemTela semTela;
        empresa = ImporteEmpresaFIP(origem, semTela);
    } else {
        empresa = ImporteEmpresa(e.PastaTemp);
    }
    if (empresa) executada = AtualizeEstoqueESaldo(origem).executado;
    e.LiberarArquivoControle(QStringLiteral("ATUALIZANDO_DADOS"));
    // Only a run that wrote the figures marks the day.
    if (executada)
        GraveConfigArquivo(ArquivoSystemIni(), QStringLiteral("Data da última atualização de estoque"),
                           QStringLiteral("DATAULTIMAATUALIZACAOESTOQUE"), DiaSerialToData(ReturnDiaSerialHoje()));
    executando_ = false;
    encerrada_ = true;
    return executada;
}

TfrmAtualizacaoEstoque::TfrmAtualizacaoEstoque(QWidget* pai) : QDialog(pai) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(logica_.titulo());
    setMinimumWidth(560);
    auto* raiz = new QVBoxLayout(this);
    auto* Label1 = new QLabel(QStringLiteral("Atualização de estoque dos produtos e saldo dos clientes."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(FonteArial(16, true));
    raiz->addWidget(Label1);
    auto* Label4 = new QLabel(
        QStringLiteral("Entre com o diretório ou drive que contém o arquivo \"exportado\" pelo PEMU Norvale:"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    raiz->addWidget(Label4);
    auto* linha = new QHBoxLayout;
    Path_ = new QLineEdit(logica_.pasta(), this);
    Path_->setObjectName(QStringLiteral("Path"));
    auto* btnSelectDir = new QPushButton(QStringLiteral(":::"), this);
    btnSelectDir->setObjectName(QStringLiteral("btnSelectDir"));
    btnSelectDir->setToolTip(QStringLiteral("Selecionar Diretório/Drive"));
    linha->addWidget(Path_);
    linha->addWidget(btnSelectDir);
    raiz->addLayout(linha);
    auto* botoes = new QHBoxLayout;
    btnOk_ = new QPushButton(QStringLiteral("Iniciar Importação"), this);
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnCancel_ = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    botoes->addStretch();
    botoes->addWidget(btnOk_);
    botoes->addWidget(btnCancel_);
    raiz->addLayout(botoes);
    connect(Path_, &QLineEdit::textChanged, this, [this](const QString& t) {
        logica_.definaPasta(t);
        btnOk_->setEnabled(logica_.podeIniciar());
    });
    connect(Path_, &QLineEdit::returnPressed, this, [this, btnSelectDir] {
        if (Path_->text().isEmpty()) btnSelectDir->click();
        else if (btnOk_->isEnabled()) btnOkClick();
    });
    connect(btnSelectDir, &QPushButton::clicked, this, [this] {
        const QString atual = QDir::currentPath();
        instaleDestinoDiretorio(ModoPastaEstoque, [this](const QString& pasta) { Path_->setText(pasta); });
        TfrmSelectDir::SelecioneDiretorio(ModoPastaEstoque);
        instaleDestinoDiretorio(ModoPastaEstoque, nullptr);
        QDir::setCurrent(atual);
        Path_->setFocus();
        Path_->selectAll();
    });
    connect(btnOk_, &QPushButton::clicked, this, &TfrmAtualizacaoEstoque::btnOkClick);
    connect(btnCancel_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    btnOk_->setEnabled(logica_.podeIniciar());
}

void TfrmAtualizacaoEstoque::ExibaAtualizacao() {
    TfrmAtualizacaoEstoque forma;
    operador().exibaModal(forma, QLatin1String(NomeForma));
}

void TfrmAtualizacaoEstoque::btnOkClick() {
    logica_.definaPasta(Path_->text());
    btnOk_->setEnabled(false);
    btnCancel_->setEnabled(false);
    logica_.inicie();
    if (logica_.encerrada()) {
        done(QDialog::Accepted);
        return;
    }
    btnOk_->setEnabled(logica_.podeIniciar());
    btnCancel_->setEnabled(true);
    Path_->setFocus();
    Path_->selectAll();
}

void TfrmAtualizacaoEstoque::keyPressEvent(QKeyEvent* evento) {
    if (FormularioModal::FecharPeloSistema(evento)) return;
    QDialog::keyPressEvent(evento);
}
