#include "pdvserver/frmserver_main.h"

#include "common/controles.h"
#include "common/desktop.h"
#include "common/escala_janelas.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/parada.h"
#include "dfe/servidor/frmferramentas_dfe.h"
#include "handheld/servico_pos_estacao.h"
#include "pdvserver/contingencia/frmcontingencia_manual.h"
#include "pdvserver/gatilho_fila.h"
#include "server/estado_servidor.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

const QColor CorFundoServidor(236, 233, 216);  // the form's 14215660
const QColor CorTituloPainelServidor(0, 37, 66);

QString corCSSServidor(const QColor& cor) { return cor.isValid() ? cor.name() : QStringLiteral("transparent"); }

void definaLinhasServidor(QTableWidget* grade, int linhas) {
    grade->setRowCount(std::max(1, linhas));
    if (linhas == 0)
        for (int c = 0; c < grade->columnCount(); ++c) grade->setItem(0, c, new QTableWidgetItem());
}

void celulaServidor(QTableWidget* grade, int linha, int coluna, const QString& texto, const QColor& cor = {},
            const QString& dica = {}) {
    auto* item = new QTableWidgetItem(texto);
    if (cor.isValid()) item->setForeground(cor);
    if (!dica.isEmpty()) item->setToolTip(dica);
    if (grade->horizontalHeaderItem(coluna)) item->setTextAlignment(Qt::Alignment(grade->horizontalHeaderItem(coluna)->textAlignment()));
    grade->setItem(linha, coluna, item);
}

// The plain labels of the SAT panel: name, caption, field of the status.
struct CampoPainelSAT {
    const char* nome;
    const char* legenda;
    QString EstadoSAT::*campo;
};
const CampoPainelSAT CamposPainelSAT[] = {
    {"SAT_NumeroSessao", "Sessão:", &EstadoSAT::NumeroSessao},
    {"SAT_TipoLAN", "Tipo de rede:", &EstadoSAT::TipoLAN},
    {"SAT_EEEEE", "Retorno:", &EstadoSAT::EEEEE},
    {"SAT_IP", "IP:", &EstadoSAT::IP},
    {"SAT_Mensagem", "Mensagem:", &EstadoSAT::Mensagem},
    {"SAT_Mac", "MAC:", &EstadoSAT::Mac},
    {"SAT_Cod", "Código SEFAZ:", &EstadoSAT::Cod},
    {"SAT_Mask", "Máscara:", &EstadoSAT::Mask},
    {"SAT_MensagemSEFAZ", "Mensagem SEFAZ:", &EstadoSAT::MensagemSEFAZ},
    {"SAT_Gateway", "Gateway:", &EstadoSAT::Gateway},
    {"LDFE_Serie", "Número de série:", &EstadoSAT::Serie},
    {"SAT_DNS1", "DNS 1:", &EstadoSAT::DNS1},
    {"SAT_VersaoSB", "Versão do software:", &EstadoSAT::VersaoSB},
    {"SAT_DNS2", "DNS 2:", &EstadoSAT::DNS2},
    {"SAT_VersaoLayout", "Versão do layout:", &EstadoSAT::VersaoLayout},
    {"SAT_StatusLAN", "Status da rede:", &EstadoSAT::StatusLAN},
    {"SAT_UltimoCFe", "Último CF-e emitido:", &EstadoSAT::UltimoCFe},
    {"SAT_MemTotal", "Memória total:", &EstadoSAT::MemTotal},
    {"SAT_DataHoraUltCFe", "Data/hora do último CF-e:", &EstadoSAT::DataHoraUltCFe},
    {"SAT_MemOcupada", "Memória ocupada:", &EstadoSAT::MemOcupada},
    {"SAT_CD_Emissao", "Certificado emitido em:", &EstadoSAT::CD_Emissao},
    {"SAT_CD_Validade", "Certificado válido até:", &EstadoSAT::CD_Validade},
    {"SAT_UltComunicacaoSEFAZ", "Última comunicação SEFAZ:", &EstadoSAT::UltComunicacaoSEFAZ},
    {"SAT_PriCFe", "Primeiro CF-e pendente:", &EstadoSAT::PriCFe},
    {"SAT_UltCFe", "Último CF-e pendente:", &EstadoSAT::UltCFe},
};

}  // namespace

QRect TfrmServer_Main::GeometriaNaTela(const QRect& tela) {
    const int largura = tela.width() > Largura ? tela.width() - 60 : Largura;
    const int esquerda = tela.width() > Largura ? tela.left() + 30 : tela.left() + (tela.width() - largura) / 2;
    return {esquerda, tela.top() + std::max(0, (tela.height() - Altura) / 2), largura, Altura};
}

TfrmServer_Main::TfrmServer_Main(CondicoesServidor condicoes)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint),
      logica_(std::make_unique<ServidorMain>(std::move(condicoes))) {
    setObjectName(QStringLiteral("frmServer_Main"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, CorFundoServidor);
    setPalette(paleta);
    setAutoFillBackground(true);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(monteTopo());
    auto* fundo = new QScrollArea(this);
    fundo->setObjectName(QStringLiteral("Background"));
    fundo->setWidgetResizable(true);
    fundo->setFrameShape(QFrame::NoFrame);
    fundo->setWidget(monteConteudo());
    fundo_ = fundo->viewport();
    fundo_->installEventFilter(this);
    raiz->addWidget(fundo, 1);
    resize(Largura, Altura);

    const auto timer = [this](const char* nome, int ms, bool unico) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(nome));
        t->setInterval(ms);
        t->setSingleShot(unico);
        return t;
    };
    ciclico_ = timer("Ciclico", 1000, false);
    startUp_ = timer("StartUp", 1000, true);
    onLine_ = timer("DFe_Spooler_OnLine", 1000, false);
    contingencia_ = timer("DFe_Spooler_Contingencia", 1000 * JanelaSegundos(10, 2), false);
    connect(ciclico_, &QTimer::timeout, this, &TfrmServer_Main::CiclicoTimer);
    connect(startUp_, &QTimer::timeout, this, [this] {
        if (!ParadaSolicitada()) logica_->StartUpTimer();
        sincronize();
    });
    connect(onLine_, &QTimer::timeout, this, &TfrmServer_Main::DFe_Spooler_OnLineTimer);
    connect(contingencia_, &QTimer::timeout, this, &TfrmServer_Main::DFe_Spooler_ContingenciaTimer);

    gatilho_ = new GatilhoFilaEmissao(this);
    connect(gatilho_, &GatilhoFilaEmissao::rotuloPorta, this, [this](const QString& texto, const QColor& cor) {
        logica_->RotuloPorta = texto;
        logica_->CorRotuloPorta = cor;
        sincronize();
    });

    ServidorMain& l = *logica_;
    l.definaGatilho(gatilho_);
    l.Minimize = [this] { showMinimized(); };
    l.Termine = [this] { termine(); };
    l.AtiveCiclico = [this] {
        ciclico_->start();
        // The spooler's passes run from here on, as its panel switched them on at the start.
        if (logica_->spooler().TimerOnLine) onLine_->start();
        if (logica_->spooler().TimerContingencia) contingencia_->start();
    };
    l.Mudou = [this] { sincronize(); };
    l.spooler().Minimizada = [this] { return isMinimized(); };
    l.spooler().Mudou = [this] { sincronize(); };
    l.FormCreate();
    sincronize();
}

TfrmServer_Main::~TfrmServer_Main() {
    // The logic goes before the widgets it tells about its changes.
    logica_->Mudou = nullptr;
    logica_->spooler().Mudou = nullptr;
    logica_.reset();
}

QLabel* TfrmServer_Main::rotulo(const char* nome, const QString& texto) {
    auto* l = new QLabel(texto);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

QTableWidget* TfrmServer_Main::grade(const char* nome, const QStringList& cabecalhos, const QList<int>& centradas) {
    auto* g = new QTableWidget(1, cabecalhos.size());
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(cabecalhos);
    for (int c : centradas) g->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(18);
    g->setMinimumHeight(110);
    return g;
}

QWidget* TfrmServer_Main::painel(const char* nome, const QString& titulo, QWidget* conteudo, QLabel** rotuloTitulo) {
    auto* p = new QFrame;
    p->setObjectName(QString::fromLatin1(nome));
    p->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(4, 2, 4, 4);
    v->setSpacing(2);
    auto* t = new QLabel(titulo);
    t->setStyleSheet(QStringLiteral("color: white; background: %1; font-weight: bold; padding: 1px 4px;")
                         .arg(CorTituloPainelServidor.name()));
    v->addWidget(t);
    v->addWidget(conteudo, 1);
    if (rotuloTitulo) *rotuloTitulo = t;
    return p;
}

QWidget* TfrmServer_Main::monteTopo() {
    topo_ = new QFrame;
    topo_->setObjectName(QStringLiteral("pnTop"));
    topo_->setStyleSheet(QStringLiteral("#pnTop { background: %1; } #pnTop QLabel { color: white; }")
                             .arg(CorTituloPainelServidor.name()));
    auto* h = new QHBoxLayout(topo_);
    h->setContentsMargins(8, 4, 8, 4);
    titulo_ = rotulo("Titulo");
    titulo_->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    empresa_ = rotulo("NomeEmpresa");
    mainBar_ = new QProgressBar;
    mainBar_->setObjectName(QStringLiteral("MainBar"));
    mainBar_->setMaximumWidth(120);
    mainBar_->setTextVisible(false);
    stWorking_ = new QFrame;
    stWorking_->setObjectName(QStringLiteral("stWorking"));
    stWorking_->setFixedSize(14, 14);
    minimizar_ = rotulo("btnMinimizar", QStringLiteral("_"));
    minimizar_->setToolTip(QStringLiteral("Minimizar"));
    fechar_ = rotulo("btnClose", QStringLiteral("x"));
    fechar_->setToolTip(QStringLiteral("Fechar"));
    for (QLabel* b : {minimizar_, fechar_}) {
        b->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
        b->setCursor(Qt::PointingHandCursor);
        b->installEventFilter(this);
    }
    h->addWidget(titulo_);
    h->addSpacing(12);
    h->addWidget(empresa_, 1);
    h->addWidget(mainBar_);
    h->addWidget(stWorking_);
    h->addSpacing(8);
    h->addWidget(minimizar_);
    h->addWidget(fechar_);
    for (QWidget* alca : {static_cast<QWidget*>(topo_), static_cast<QWidget*>(titulo_), static_cast<QWidget*>(empresa_)})
        alca->installEventFilter(this);
    return topo_;
}

QWidget* TfrmServer_Main::monteConteudo() {
    // Two columns: the tills, the documents and the log on the left, the services on the right.
    auto* conteudo = new QWidget;
    auto* duasColunas = new QHBoxLayout(conteudo);
    duasColunas->setContentsMargins(6, 6, 6, 6);
    duasColunas->setSpacing(6);
    auto* esquerda = new QVBoxLayout;
    auto* direita = new QVBoxLayout;
    duasColunas->addLayout(esquerda, 2);
    duasColunas->addLayout(direita, 1);
    auto* topoEsquerda = new QHBoxLayout;
    esquerda->addLayout(topoEsquerda);

    auto* status = new QWidget;
    auto* fs = new QGridLayout(status);
    fs->setContentsMargins(0, 0, 0, 0);
    bd_ = rotulo("L_ConexaoBD");
    upTime_ = rotulo("L_UpTime");
    maquina_ = rotulo("L_MachineName");
    internet_ = rotulo("L_ConexaoInternet");
    const QStringList nomes{"Banco de dados:", "Início:", "Máquina:", "Internet:"};
    const QList<QLabel*> valores{bd_, upTime_, maquina_, internet_};
    for (int i = 0; i < 4; ++i) {
        fs->addWidget(new QLabel(nomes[i]), i, 0);
        fs->addWidget(valores[i], i, 1);
    }
    fs->setColumnStretch(1, 1);
    fs->setRowStretch(4, 1);
    internet_->setCursor(Qt::PointingHandCursor);
    internet_->installEventFilter(this);
    statusServidor_ = painel("pnStatusServidor", QStringLiteral("Status do servidor"), status);
    topoEsquerda->addWidget(statusServidor_, 1);

    pdvs_ = grade("ListaPDVs", {"NOME DA ESTAÇÃO", "STATUS", "CX", "NÚMERO DE SÉRIE DO ECF", "ÚLTIMO CONTATO",
                                "DATA/HORA INÍCIO", "SESSÃO DO SISTEMA", "USUÁRIO LOGADO NO WINDOWS"},
                  {2});
    // A till's line is written in white, its status in green or red: they read on a dark grid.
    QPalette escuro = pdvs_->palette();
    escuro.setColor(QPalette::Base, Qt::black);
    escuro.setColor(QPalette::AlternateBase, Qt::black);
    pdvs_->setPalette(escuro);
    topoEsquerda->addWidget(painel("pnStatusCupom", QStringLiteral("Status dos PDVs"), pdvs_), 2);

    // The document spooler.
    auto* dfe = new QWidget;
    auto* fd = new QGridLayout(dfe);
    fd->setContentsMargins(0, 0, 0, 0);
    dfeAtivo_ = rotulo("LDFE_AtivoInativo");
    filaOnLine_ = rotulo("LFilaOnLine");
    filaContingencia_ = rotulo("LFilaContingencia");
    filaTimeOut_ = rotulo("LFilaTimeOut");
    tempoMedio_ = rotulo("DFE_TempoMedioEmissao_FilaONLINE");
    playFila_ = new QPushButton;
    playFila_->setObjectName(QStringLiteral("PlayFila"));
    connect(playFila_, &QPushButton::clicked, this, [this] { logica_->spooler().PlayFilaClick(); });
    fd->addWidget(dfeAtivo_, 0, 0);
    auto* linhaTopo = new QHBoxLayout;
    linhaTopo->addWidget(tempoMedio_, 1);
    fd->addLayout(linhaTopo, 0, 1);
    fd->addWidget(playFila_, 0, 2);
    // The SAT device: its button opens the panel of its last status query; "|||||" dumps its
    // diagnostic.
    btnStatusSAT_ = new QPushButton(QStringLiteral("Status do equipamento SAT"));
    btnStatusSAT_->setObjectName(QStringLiteral("btnStatusSAT"));
    btnStatusSAT_->installEventFilter(this);
    connect(btnStatusSAT_, &QPushButton::clicked, this, [this] {
        logica_->spooler().btnStatusSATClick();
        pnSAT_->setFocus();
    });
    satDiagnostico_ = rotulo("Label41", QStringLiteral("|||||"));
    satDiagnostico_->setCursor(Qt::PointingHandCursor);
    satDiagnostico_->installEventFilter(this);
    linhaTopo->addWidget(btnStatusSAT_);
    linhaTopo->addWidget(satDiagnostico_);
    // The series, and a mark without caption: double clicks open the number change and the XML
    // repairs.
    serieDFe_ = rotulo("LDFE_Serie");
    serieDFe_->setToolTip(QStringLiteral("Série :"));
    serieDFe_->installEventFilter(this);
    refazerXML_ = rotulo("RefazerXmlNfce", QStringLiteral(" "));
    refazerXML_->setMinimumWidth(16);
    refazerXML_->installEventFilter(this);
    linhaTopo->addWidget(serieDFe_);
    linhaTopo->addWidget(refazerXML_);
    aviso_ = new QFrame;
    aviso_->setObjectName(QStringLiteral("pnOperandoEmContingencia"));
    auto* fa = new QVBoxLayout(aviso_);
    fa->setContentsMargins(2, 2, 2, 2);
    avisoTitulo_ = rotulo("pnOperandoEmContingencia_Titulo");
    avisoTitulo_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    avisoMotivo_ = rotulo("pnOperandoEmContingencia_Motivo");
    avisoMotivo_->setWordWrap(true);
    fecharAviso_ = rotulo("pnOperandoEmContingencia_btnClose", QStringLiteral("x"));
    fecharAviso_->setToolTip(QStringLiteral("Retornar para o modo online"));
    fecharAviso_->setCursor(Qt::PointingHandCursor);
    fecharAviso_->installEventFilter(this);
    auto* linhaAviso = new QHBoxLayout;
    linhaAviso->addWidget(avisoTitulo_, 1);
    linhaAviso->addWidget(fecharAviso_);
    fa->addLayout(linhaAviso);
    fa->addWidget(avisoMotivo_);
    // The SAT panel opens above the lists, where the contingency notice would show.
    auto* avisos = new QVBoxLayout;
    avisos->addWidget(monteSAT());
    avisos->addWidget(aviso_);
    fd->addLayout(avisos, 1, 0, 1, 3);
    contingenciaManual_ = new QPushButton(QStringLiteral("Ativar modo de CONTINGÊNCIA"));
    contingenciaManual_->setObjectName(QStringLiteral("btnEntradaManualContingencia"));
    connect(contingenciaManual_, &QPushButton::clicked, this, [this] {
        if (logica_->ContingenciaManualDisponivel()) TfrmContingenciaManual::Exiba(logica_->contingencia());
        sincronize();
    });
    fd->addWidget(contingenciaManual_, 9, 0, 1, 3);
    xml_ = new QFrame;
    xml_->setObjectName(QStringLiteral("pnVisualizacaoXML"));
    auto* fx = new QGridLayout(xml_);
    fx->setContentsMargins(2, 2, 2, 2);
    xmlId_ = rotulo("pnVisualizacaoXML_ID");
    fecharXML_ = rotulo("Label1", QStringLiteral("x"));
    fecharXML_->setCursor(Qt::PointingHandCursor);
    fecharXML_->installEventFilter(this);
    xmlTexto_ = new QPlainTextEdit;
    xmlTexto_->setObjectName(QStringLiteral("pnVisualizacaoXML_XML"));
    xmlTexto_->setReadOnly(true);
    xmlTexto_->setMinimumHeight(160);
    fx->addWidget(xmlId_, 0, 0);
    fx->addWidget(fecharXML_, 0, 1);
    fx->addWidget(xmlTexto_, 1, 0, 1, 2);
    fx->setColumnStretch(0, 1);
    xml_->hide();
    fd->addWidget(xml_, 8, 0, 1, 3);
    const QStringList colunas{"PDV", "DOC", "SER", "Nº DOC.", "STATUS", "DT/HR ESTAÇÃO", "DT/HR SERVER",
                              "DT/HR SEFAZ", "TEMPO", "CHAVE DE ACESSO", "PROTOCOLO AUTORIZAÇÃO", "", ""};
    QStringList colunasTimeOut = colunas.mid(0, 8);
    colunasTimeOut << "TIMEOUT" << "TEMPO" << "CHAVE DE ACESSO" << "PROTOCOLO AUTORIZAÇÃO" << "";
    const char* nomesListas[3] = {"bListaDFE_OnLine", "bListaDFE_Contingencia", "bListaDFE_TimeOut"};
    QLabel* legendas[3] = {filaOnLine_, filaContingencia_, filaTimeOut_};
    for (int i = 0; i < 3; ++i) {
        listas_[i] = grade(nomesListas[i], i == 2 ? colunasTimeOut : colunas, {2, 4});
        listas_[i]->setColumnHidden(12, true);
        listas_[i]->installEventFilter(this);
        connect(listas_[i], &QTableWidget::cellDoubleClicked, this, [this, i](int linha, int coluna) {
            logica_->spooler().MostreXMLDocumento(i, linha, coluna);
            if (logica_->spooler().XMLVisivel) xmlTexto_->setFocus();
        });
        fd->addWidget(legendas[i], 2 + 2 * i, 0, 1, 3);
        fd->addWidget(listas_[i], 3 + 2 * i, 0, 1, 3);
    }
    fd->setColumnStretch(1, 1);
    pnDFE_ = painel("pnDFE", QStringLiteral("Documentos fiscais eletrônicos"), dfe);
    esquerda->addWidget(pnDFE_, 3);

    auto* atividade = new QWidget;
    auto* fv = new QVBoxLayout(atividade);
    fv->setContentsMargins(0, 0, 0, 0);
    atividade_ = rotulo("act_ShowInfo");
    atividade_->setWordWrap(true);
    buscando_ = rotulo("act_BuscandoNovasRequisicoes", QStringLiteral("Buscando novas requisições"));
    barra_ = new QProgressBar;
    barra_->setObjectName(QStringLiteral("Barra"));
    porta_ = rotulo("TriggerFilaEmissao_Porta");
    for (QWidget* w : {static_cast<QWidget*>(atividade_), static_cast<QWidget*>(buscando_),
                       static_cast<QWidget*>(barra_), static_cast<QWidget*>(porta_)})
        fv->addWidget(w);
    direita->addWidget(painel("Panel9", QStringLiteral("Monitoramento das atividades do servidor"), atividade));

    auto* standAlone = new QWidget;
    auto* fsa = new QGridLayout(standAlone);
    fsa->setContentsMargins(0, 0, 0, 0);
    standAloneProcessados_ = rotulo("pnStandAlone_Processados");
    standAloneDataHora_ = rotulo("pnStandAlone_DataHora");
    fsa->addWidget(new QLabel(QStringLiteral("Processados :")), 0, 0);
    fsa->addWidget(standAloneProcessados_, 0, 1);
    fsa->addWidget(new QLabel(QStringLiteral("Última checagem : ")), 1, 0);
    fsa->addWidget(standAloneDataHora_, 1, 1);
    fsa->setColumnStretch(1, 1);
    pnStandAlone_ = painel("pnStandAlone", QStringLiteral("Stand alone"), standAlone);
    direita->addWidget(pnStandAlone_);

    email_ = rotulo("L_SituacaoEnvioEmail");
    email_->setWordWrap(true);
    direita->addWidget(painel("Panel6", QStringLiteral("Envio do consumo via e-mail p/ cliente"), email_));

    auto* catraca = new QWidget;
    auto* fc = new QVBoxLayout(catraca);
    fc->setContentsMargins(0, 0, 0, 0);
    catracaStatus_ = rotulo("pnPreVenda_Catraca_Status");
    catracaModelo_ = rotulo("pnPreVenda_Catraca_Modelo");
    catracaCaminho_ = rotulo("pnPreVenda_Catraca_Caminho");
    catracaCaminho_->setWordWrap(true);
    comandas_ = grade("pnPreVenda_Catraca_Comandas", {"DATA", "HORA", "COMANDA", "STATUS"});
    for (QWidget* w : {static_cast<QWidget*>(catracaStatus_), static_cast<QWidget*>(catracaModelo_),
                       static_cast<QWidget*>(catracaCaminho_), static_cast<QWidget*>(comandas_)})
        fc->addWidget(w);
    direita->addWidget(painel("pnPreVenda_Catraca", QStringLiteral("Integração com controle de saída - catraca"), catraca));

    auto* sync = new QWidget;
    auto* fy = new QHBoxLayout(sync);
    fy->setContentsMargins(0, 0, 0, 0);
    sc001_ = rotulo("pn_SC001_lb_nome", QStringLiteral("001"));
    sc002_ = rotulo("pn_SC002_lb_nome", QStringLiteral("002"));
    for (QLabel* l : {sc001_, sc002_}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        fy->addWidget(l);
    }
    sync001_ = rotulo("pnDFE_SYNC_001_DataHora");
    sync002_ = rotulo("pnDFE_SYNC_002_DataHora");
    syncVersao_ = rotulo("pnDFE_SYNC_001_VersaoJAR");
    for (QLabel* l : {sync001_, sync002_, syncVersao_}) fy->addWidget(l);
    fy->addStretch(1);
    auto* meio = new QHBoxLayout;
    esquerda->addLayout(meio);
    auto* sincronismos = new QVBoxLayout;
    meio->addLayout(sincronismos, 1);
    sincronismos->addWidget(painel("pnDFE_SYNC_001", QStringLiteral("Sincronismo de dados"), sync));
    auto* notas = new QWidget;
    auto* fn = new QVBoxLayout(notas);
    fn->setContentsMargins(0, 0, 0, 0);
    notasSeguras_ = grade("pnNotaSegura_bLista",
                          {"NÚMERO", "SÉRIE", "STATUS", "MODELO", "DATA/HORA EMISSÃO", "MENSAGEM DE ERRO"});
    notasSegurasQde_ = rotulo("pnNotaSegura_lblQuantidade");
    fn->addWidget(notasSeguras_);
    fn->addWidget(notasSegurasQde_);
    sincronismos->addWidget(painel("pnNotaSegura", QStringLiteral("DFe PEMU - Pendentes de envio"), notas));

    auto* flags = new QWidget;
    auto* ff = new QVBoxLayout(flags);
    ff->setContentsMargins(0, 0, 0, 0);
    flags_ = grade("pnFlags_Lista", {"CHAVE", "VALOR", "VALIDADE"});
    flags_->installEventFilter(this);
    connect(flags_, &QTableWidget::cellClicked, this, [this](int linha) {
        logica_->flags().selecione(linha);
        sincronize();
    });
    flagChave_ = rotulo("pnFlags_Chave");
    flagValor_ = rotulo("pnFlags_Valor");
    for (QWidget* w : {static_cast<QWidget*>(flags_), static_cast<QWidget*>(flagChave_), static_cast<QWidget*>(flagValor_)})
        ff->addWidget(w);
    QWidget* pnFlags = painel("pnFlags", QStringLiteral("Flags ativos"), flags, &tituloFlags_);
    tituloFlags_->setObjectName(QStringLiteral("Label60"));
    tituloFlags_->setToolTip(
        QStringLiteral("Lista de FLAG ativos neste momento (atualizado a cada 20s). Clique para atualizar agora!"));
    tituloFlags_->setCursor(Qt::PointingHandCursor);
    tituloFlags_->installEventFilter(this);
    meio->addWidget(pnFlags, 1);

    auto* sinc = new QWidget;
    auto* fz = new QGridLayout(sinc);
    fz->setContentsMargins(0, 0, 0, 0);
    syncUltima_ = rotulo("pnSincroniaDadosPEMUGAS_Ultima");
    syncProxima_ = rotulo("pnSincroniaDadosPEMUGAS_Proxima");
    syncNSU_ = rotulo("pnSincroniaDadosPEMUGAS_NSU");
    const QStringList nomesSinc{"Última checagem:", "Próxima checagem:", "NSU sincronizado:"};
    const QList<QLabel*> valoresSinc{syncUltima_, syncProxima_, syncNSU_};
    for (int i = 0; i < 3; ++i) {
        fz->addWidget(new QLabel(nomesSinc[i]), i, 0);
        fz->addWidget(valoresSinc[i], i, 1);
    }
    fz->setColumnStretch(1, 1);
    sincronismos->addWidget(
        painel("pnSincroniaDadosPEMUGAS", QStringLiteral("Sincronismo dos dados entre Gerencial e PDV"), sinc));

    auto* quebras = new QWidget;
    auto* fq = new QGridLayout(quebras);
    fq->setContentsMargins(0, 0, 0, 0);
    quebraUltima_ = rotulo("pnQuebraSeq_lblUltimaChecagem");
    quebraProxima_ = rotulo("pnQuebraSeq_lblProximaChecagem");
    quebraQuantidade_ = rotulo("pnQuebraSeq_lblQuantidade");
    const QStringList nomesQuebra{"Última checagem:", "Próxima checagem:", "Quantidade:"};
    const QList<QLabel*> valoresQuebra{quebraUltima_, quebraProxima_, quebraQuantidade_};
    for (int i = 0; i < 3; ++i) {
        fq->addWidget(new QLabel(nomesQuebra[i]), i, 0);
        fq->addWidget(valoresQuebra[i], i, 1);
    }
    fq->setColumnStretch(1, 1);
    quebras_ = grade("pnQuebraSeq_bLista",
                     {"NÚMERO", "SÉRIE", "STATUS", "DATA RECUPERAÇÃO", "DATA/HORA ULT. TENTATIVA", "MENSAGEM"}, {1, 2});
    fq->addWidget(quebras_, 3, 0, 1, 2);
    pnQuebraSeq_ = painel("pnQuebraSeq", QStringLiteral("DFe PEMU - Quebra de sequência"), quebras);
    direita->addWidget(pnQuebraSeq_);

    auto* tcp = new QWidget;
    auto* ft = new QVBoxLayout(tcp);
    ft->setContentsMargins(0, 0, 0, 0);
    tcpStatus_ = rotulo("pnTCPGas_lblStatusServico");
    tcpPorta_ = rotulo("pnTCPGas_lvlPorta");
    tcpEndereco_ = rotulo("pnTCPGas_lblEnderecoServer");
    for (QLabel* l : {tcpStatus_, tcpPorta_, tcpEndereco_}) ft->addWidget(l);
    for (const char* nome : {"pnTCPGas_mmoConexaoValid", "pnTCPGas_mmoRequisicao"}) {
        auto* memo = new QPlainTextEdit;
        memo->setObjectName(QString::fromLatin1(nome));
        memo->setReadOnly(true);
        memo->setMaximumHeight(80);
        ft->addWidget(memo);
        (tcpConexao_ ? tcpRequisicao_ : tcpConexao_) = memo;
    }
    direita->addWidget(painel("pnTCPGasServer", QStringLiteral("TCP GAS - Server"), tcp));

    auto* pos = new QWidget;
    auto* fp = new QVBoxLayout(pos);
    fp->setContentsMargins(0, 0, 0, 0);
    posStatus_ = rotulo("pnVERUZID_Status", QStringLiteral("Serviço INATIVO !"));
    posPorta_ = rotulo("pnVERUZID_PortaTCP");
    posEndereco_ = rotulo("pnVERUZID_EnderecoApache");
    posEndereco_->setCursor(Qt::PointingHandCursor);
    posEndereco_->installEventFilter(this);
    auto* fpg = new QGridLayout;
    fpg->addWidget(posStatus_, 0, 0, 1, 2);
    fpg->addWidget(new QLabel(QStringLiteral("Porta TCP :")), 1, 0);
    fpg->addWidget(posPorta_, 1, 1);
    fpg->addWidget(new QLabel(QStringLiteral("Endereço aplicação :")), 2, 0);
    fpg->addWidget(posEndereco_, 2, 1);
    fpg->setColumnStretch(1, 1);
    fp->addLayout(fpg);
    fp->addWidget(new QLabel(QStringLiteral("Último evento por POS")));
    posLog_ = new QPlainTextEdit;
    posLog_->setObjectName(QStringLiteral("pnVERUZID_Log"));
    posLog_->setReadOnly(true);
    posLog_->setMaximumHeight(80);
    fp->addWidget(posLog_);
    posLista_ = grade("POSPEMU_Lista", {"POS", "DATA/HORA", "VENDEDOR", "AÇÃO"});
    posLista_->setToolTip(QStringLiteral("Duplo clique para desbloquear abastecimentos reservados pelo POS"));
    connect(posLista_, &QTableWidget::cellDoubleClicked, this, [](int linha, int) {
        const QString mensagem = LibereReservasLinhaPOS(linha);
        if (!mensagem.isEmpty()) MostreMensagem(mensagem);
    });
    fp->addWidget(posLista_);
    direita->addWidget(painel("pnVERUZID", QStringLiteral("POS PEMU Sistemas"), pos));
    direita->addStretch(1);

    log_ = new QPlainTextEdit;
    log_->setObjectName(QStringLiteral("mLOG"));
    log_->setReadOnly(true);
    log_->setMinimumHeight(120);
    esquerda->addWidget(painel("Panel8", QStringLiteral("Histórico das atividades do servidor - LOG"), log_), 2);
    return conteudo;
}

QWidget* TfrmServer_Main::monteSAT() {
    auto* painelSAT = new QFrame;
    pnSAT_ = painelSAT;
    painelSAT->setObjectName(QStringLiteral("pnSAT"));
    painelSAT->setFrameShape(QFrame::StyledPanel);
    painelSAT->setFocusPolicy(Qt::StrongFocus);
    // A dark panel: the silver and yellow of the oldest CF-e waiting read on it.
    painelSAT->setStyleSheet(QStringLiteral("#pnSAT { background: #1f3a4d; } #pnSAT QLabel { color: white; }"));
    auto* g = new QGridLayout(painelSAT);
    g->setContentsMargins(4, 2, 4, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(1);
    satTitulo_ = rotulo("Label16", QStringLiteral("Status do equipamento SAT"));
    satTitulo_->setStyleSheet(QStringLiteral("font-weight: bold;"));
    satTitulo_->setCursor(Qt::PointingHandCursor);
    satTitulo_->setToolTip(QStringLiteral("Clique para consultar o equipamento agora"));
    satTitulo_->installEventFilter(this);
    satUltimoStatus_ = rotulo("SAT_DataHoraUltimoStatus");
    satOcultar_ = rotulo("pnSAT_btnHide", QStringLiteral("x"));
    satOcultar_->setCursor(Qt::PointingHandCursor);
    satOcultar_->installEventFilter(this);
    auto* titulo = new QHBoxLayout;
    titulo->setSpacing(12);
    titulo->addWidget(satTitulo_);
    titulo->addWidget(satUltimoStatus_, 1);
    titulo->addWidget(satOcultar_);
    g->addLayout(titulo, 0, 0, 1, 4);
    int linha = 1, coluna = 0;
    const auto campo = [&](const char* nome, const QString& legenda, QWidget* valor, bool largo = false) {
        if (largo && coluna != 0) {
            ++linha;
            coluna = 0;
        }
        g->addWidget(new QLabel(legenda), linha, coluna);
        g->addWidget(valor, linha, coluna + 1, 1, largo ? 3 : 1);
        valor->setObjectName(QString::fromLatin1(nome));
        coluna = largo ? 4 : coluna + 2;
        if (coluna >= 4) {
            ++linha;
            coluna = 0;
        }
    };
    for (const CampoPainelSAT& c : CamposPainelSAT) {
        auto* valor = new QLabel;
        valor->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The access keys are 44 digits: a line of their own.
        const bool largo = qstrcmp(c.nome, "SAT_PriCFe") == 0 || qstrcmp(c.nome, "SAT_UltCFe") == 0;
        if (!largo) valor->setWordWrap(true);
        campo(c.nome, QString::fromUtf8(c.legenda), valor, largo);
        satCampos_ << valor;
    }
    satRelogio_ = new QLabel;
    campo("SAT_Relogio", QStringLiteral("Relógio do SAT:"), satRelogio_);
    satBateria_ = new QProgressBar;
    satBateria_->setRange(0, 100);
    satBateria_->setMaximumHeight(14);
    campo("SAT_StatusBateria", QStringLiteral("Bateria:"), satBateria_);
    satEstado_ = new QLabel;
    campo("SAT_EstadoOperacao", QStringLiteral("Estado de operação:"), satEstado_);
    satPendente_ = new QLabel;
    satPendente_->setAutoFillBackground(true);
    satQdePendente_ = rotulo("SAT_QdeCFe_Pendente");
    satPnQdePendente_ = new QFrame;
    satPnQdePendente_->setObjectName(QStringLiteral("SAT_pnQdeCFe_Pendente"));
    auto* qde = new QHBoxLayout(satPnQdePendente_);
    qde->setContentsMargins(0, 0, 0, 0);
    qde->addWidget(new QLabel(QStringLiteral("Pendentes:")));
    qde->addWidget(satQdePendente_);
    auto* pendente = new QWidget;
    auto* hp = new QHBoxLayout(pendente);
    hp->setContentsMargins(0, 0, 0, 0);
    hp->addWidget(satPendente_, 1);
    hp->addWidget(satPnQdePendente_);
    campo("SAT_DadosCFe_Pendente_Linha", QStringLiteral("Mais antigo pendente:"), pendente, true);
    satPendente_->setObjectName(QStringLiteral("SAT_DadosCFe_Pendente"));
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    painelSAT->hide();
    // The panel closes when the focus leaves it, as the button that opened it comes back.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        const auto noPainel = [this](QWidget* w) { return w && (w == pnSAT_ || pnSAT_->isAncestorOf(w)); };
        // Another window taking the focus (a message box) leaves the panel open.
        if (!noPainel(antes) || noPainel(agora) || (agora && agora->window() != this)) return;
        QTimer::singleShot(0, this, [this] {
            if (logica_) logica_->spooler().pnSATExit();
        });
    });
    return painelSAT;
}

void TfrmServer_Main::sincronize() {
    if (!logica_) return;
    ServidorMain& l = *logica_;
    titulo_->setText(l.Titulo);
    empresa_->setText(l.NomeEmpresa);
    // Each sheet set only when it changes: the timer's pass would repolish the panels every time.
    DefinaEstilo(stWorking_, QStringLiteral("background: %1; border-radius: 7px;")
                                 .arg(l.Trabalhando ? QStringLiteral("red") : QStringLiteral("silver")));
    bd_->setText(l.L_ConexaoBD);
    upTime_->setText(l.L_UpTime);
    maquina_->setText(l.L_MachineName);
    internet_->setText(l.L_ConexaoInternet);
    internet_->setToolTip(l.L_ConexaoInternetDica);
    if (l.CorStatusServidor.isValid()) {
        DefinaEstilo(statusServidor_, QStringLiteral("#pnStatusServidor { background: %1; } #pnStatusServidor QLabel { color: white; }"
                                                     " #pnStatusServidor #L_ConexaoInternet { color: %2; font-weight: bold; }")
                                          .arg(l.CorStatusServidor.name(), l.CorConexaoInternet.name()));
    }
    atividade_->setText(l.Atividade);
    DefinaEstilo(buscando_, l.Trabalhando ? QStringLiteral("background: yellow;") : QStringLiteral("color: grey;"));
    barra_->setValue(l.Barra);
    porta_->setText(l.RotuloPorta);
    DefinaEstilo(porta_, QStringLiteral("background: %1;").arg(corCSSServidor(l.CorRotuloPorta)));
    email_->setText(l.SituacaoEnvioEmail);
    catracaStatus_->setText(l.CatracaStatus);
    catracaModelo_->setText(l.CatracaModelo);
    catracaCaminho_->setText(l.CatracaCaminho);
    syncUltima_->setText(l.SincroniaUltima);
    syncProxima_->setText(l.SincroniaProxima);
    syncNSU_->setText(l.SincroniaNSU);
    tcpStatus_->setText(l.TCPGasStatus);
    DefinaEstilo(tcpStatus_, QStringLiteral("color: %1;").arg(l.CorTCPGasStatus.name()));
    const QString conexao = l.TCPGasConexao.join(u'\n'), requisicao = l.TCPGasRequisicao.join(u'\n');
    if (tcpConexao_->toPlainText() != conexao) tcpConexao_->setPlainText(conexao);
    if (tcpRequisicao_->toPlainText() != requisicao) tcpRequisicao_->setPlainText(requisicao);
    tcpPorta_->setText(QStringLiteral("Porta: ") + l.TCPGasPorta);
    tcpEndereco_->setText(QStringLiteral("Endereço: ") + l.TCPGasEndereco);
    standAloneProcessados_->setText(QString::number(l.StandAloneProcessados));
    standAloneDataHora_->setText(l.StandAloneDataHora);
    DefinaEstilo(pnStandAlone_, l.StandAloneEmCurso ? QStringLiteral("#pnStandAlone { background: red; }")
                                                    : QStringLiteral("#pnStandAlone { background: white; }"));
    const PainelPOS::Estado pos = PainelPOSEstacao().estado();
    posStatus_->setText(pos.status);
    posPorta_->setText(pos.porta);
    posEndereco_->setText(pos.endereco);
    if (posLog_->toPlainText() != pos.log) posLog_->setPlainText(pos.log);
    definaLinhasServidor(posLista_, int(pos.linhas.size()));
    for (int r = 0; r < pos.linhas.size(); ++r)
        for (int c = 0; c < 4; ++c) celulaServidor(posLista_, r, c, pos.linhas[r][size_t(c)]);
    pnDFE_->setVisible(l.MostrarPainelDFe);
    pnQuebraSeq_->setVisible(l.MostrarPainelDFe);
    quebraUltima_->setText(l.QuebraUltimaChecagem);
    quebraProxima_->setText(l.QuebraProximaChecagem);
    quebraQuantidade_->setText(l.QuebraQuantidade);
    definaLinhasServidor(quebras_, int(l.Quebras.size()));
    for (int i = 0; i < int(l.Quebras.size()); ++i)
        for (int c = 0; c < quebras_->columnCount(); ++c) celulaServidor(quebras_, i, c, l.Quebras[i].value(c));

    const SupervisaoSpooler& s = l.spooler();
    dfeAtivo_->setText(s.LDFE_AtivoInativo);
    DefinaEstilo(dfeAtivo_, QStringLiteral("color: %1;").arg(s.AtivoAmarelo ? "#b0a000" : "black"));
    const auto legenda = [](QLabel* rotulo, const QString& nome, const QString& checagem, const QColor& cor) {
        rotulo->setText(nome + (checagem.isEmpty() ? QString() : QStringLiteral(" - última checagem: ") + checagem));
        DefinaEstilo(rotulo, QStringLiteral("background: %1;").arg(cor.name()));
    };
    legenda(filaOnLine_, QStringLiteral("Fila ON-LINE"), s.UltimaChecagemOnLine, s.CorFilaOnLine);
    legenda(filaContingencia_, QStringLiteral("Fila CONTINGÊNCIA"), s.UltimaChecagemContingencia, s.CorFilaContingencia);
    legenda(filaTimeOut_, QStringLiteral("Fila TIMEOUT"), s.UltimaChecagemTimeOut, s.CorFilaTimeOut);
    tempoMedio_->setText(s.TempoMedioEmissao);
    serieDFe_->setText(l.SerieDFe);
    sync001_->setText(QStringLiteral("001: ") + l.SyncDFe001DataHora + QStringLiteral(" (") + l.SyncDFe001Qde + u')');
    sync001_->setToolTip(QStringLiteral("Quantidade de registros pendentes para upload"));
    sync002_->setText(QStringLiteral("002: ") + l.SyncDFe002DataHora + QStringLiteral(" (") + l.SyncDFe002Qde + u')');
    syncVersao_->setText(QStringLiteral("Versão : ") + l.SyncDFeVersaoJAR);
    notasSegurasQde_->setText(QString::number(l.QdeNotasSeguras));
    definaLinhasServidor(notasSeguras_, int(l.NotasSeguras.size()));
    for (int r = 0; r < l.NotasSeguras.size(); ++r)
        for (int c = 0; c < 6 && c < l.NotasSeguras[r].size(); ++c)
            celulaServidor(notasSeguras_, r, c, l.NotasSeguras[r][c], {}, c == 2 || c == 5 ? l.NotasSeguras[r][c] : QString());
    tempoMedio_->setToolTip(s.TempoMedioEmissaoDica);
    // The symbol font's ";" (pause) and "4" (play) as the style's own symbols.
    playFila_->setIcon(style()->standardIcon(s.LegendaPlayFila == QLatin1String("4") ? QStyle::SP_MediaPlay
                                                                                     : QStyle::SP_MediaPause));
    const bool sat = frmMain().ModoSAT();
    const EstadoSAT& e = s.sat;
    btnStatusSAT_->setVisible(sat && e.btnStatusSATVisivel);
    if (e.CorBotaoStatusSAT.isValid())
        DefinaEstilo(btnStatusSAT_, QStringLiteral("background: %1;").arg(e.CorBotaoStatusSAT.name()));
    satDiagnostico_->setVisible(sat);
    pnSAT_->setVisible(sat && e.pnSATVisivel);
    if (sat) {
        satUltimoStatus_->setText(e.DataHoraUltimoStatus);
        for (qsizetype i = 0; i < satCampos_.size(); ++i) satCampos_[i]->setText(e.*(CamposPainelSAT[i].campo));
        satRelogio_->setText(e.Relogio);
        DefinaEstilo(satRelogio_, QStringLiteral("#pnSAT #SAT_Relogio { color: black; background: %1; }")
                                      .arg(e.RelogioDivergente ? "yellow" : "silver"));
        satBateria_->setValue(e.Bateria);
        DefinaEstilo(satBateria_, QStringLiteral("QProgressBar::chunk { background: %1; }")
                                      .arg(e.CorBateria.isEmpty() ? QStringLiteral("silver") : e.CorBateria));
        satEstado_->setText(e.EstadoOperacaoMsg);
        satEstado_->setToolTip(e.EstadoOperacaoDica);
        satPendente_->setText(e.DadosCFePendente);
        satPendente_->setToolTip(e.DadosCFePendenteDica);
        DefinaEstilo(satPendente_, QStringLiteral("#pnSAT #SAT_DadosCFe_Pendente { color: %1; background: %2; }")
                                       .arg(e.CorFonteCFePendente.isEmpty() ? QStringLiteral("silver") : e.CorFonteCFePendente,
                                            e.CorFundoCFePendente.isEmpty() ? QStringLiteral("transparent")
                                                                            : e.CorFundoCFePendente));
        satQdePendente_->setText(QString::number(e.QdeCFePendente));
        satPnQdePendente_->setVisible(e.QdeCFePendente > 0);
    }
    aviso_->setVisible(s.AvisoContingenciaVisivel);
    fecharAviso_->setVisible(l.ContingenciaManualDisponivel());
    contingenciaManual_->setVisible(l.ContingenciaManualDisponivel() && !frmMain().ModoSAT());
    if (l.ContingenciaManualDisponivel()) contingenciaManual_->setText(l.LegendaContingenciaManual());
    xml_->setVisible(s.XMLVisivel);
    xmlId_->setText(s.XMLId);
    if (xmlTexto_->toPlainText() != s.XMLTexto) xmlTexto_->setPlainText(s.XMLTexto);
    avisoTitulo_->setText(s.AvisoContingenciaTitulo);
    avisoTitulo_->setToolTip(s.AvisoContingenciaDica);
    avisoMotivo_->setText(s.AvisoContingenciaMotivo);
    const ListaDFe* listas[3] = {&s.ListaOnLine, &s.ListaContingencia, &s.ListaTimeOut};
    for (int i = 0; i < 3; ++i) {
        definaLinhasServidor(listas_[i], int(listas[i]->size()));
        for (int r = 0; r < listas[i]->size(); ++r) {
            const LinhaListaDFe& linha = (*listas[i])[r];
            for (int c = 0; c < 13; ++c)
                celulaServidor(listas_[i], r, c, linha.celulas[size_t(c)], c == 4 ? linha.corStatus : QColor(),
                       c == 4 ? linha.dicaStatus : QString());
        }
    }

    const GradePDVs& pdvs = l.gradePDVs();
    definaLinhasServidor(pdvs_, int(pdvs.size()));
    for (int r = 0; r < pdvs.size(); ++r)
        for (int c = 0; c < 8; ++c) celulaServidor(pdvs_, r, c, pdvs[r].celulas[c], pdvs[r].cores[c]);

    const PainelFlags& f = l.flags();
    definaLinhasServidor(flags_, int(f.linhas().size()));
    for (int r = 0; r < f.linhas().size(); ++r)
        for (int c = 0; c < 3; ++c) celulaServidor(flags_, r, c, f.linhas()[r][size_t(c)]);
    if (!f.linhas().isEmpty()) flags_->selectRow(f.selecionada());
    flagChave_->setText(f.detalheChave);
    flagValor_->setText(f.detalheValor);

    // The memo follows the log: new lines appended, or all again after a cut.
    const QStringList& linhas = l.log();
    if (linhas.size() < linhasLogMostradas_ ||
        (linhasLogMostradas_ > 0 && linhas.value(linhasLogMostradas_ - 1) != ultimaLinhaLog_)) {
        log_->setPlainText(linhas.join('\n'));
    } else {
        for (int i = linhasLogMostradas_; i < linhas.size(); ++i) log_->appendPlainText(linhas[i]);
    }
    linhasLogMostradas_ = int(linhas.size());
    ultimaLinhaLog_ = linhas.isEmpty() ? QString() : linhas.last();
}

void TfrmServer_Main::showEvent(QShowEvent* evento) {
    FormularioModal::showEvent(evento);
    if (mostrado_) return;
    mostrado_ = true;
    if (const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(GeometriaNaTela(tela->availableGeometry()));
    logica_->FormShow();
    if (logica_->StartUpAtivo) startUp_->start();
    sincronize();
    raise();
}

void TfrmServer_Main::CiclicoTimer() {
    if (ParadaSolicitada()) return;
    ciclico_->stop();
    logica_->CiclicoTimer();
    if (!ParadaSolicitada() && !encerrado_) ciclico_->start();
}

void TfrmServer_Main::DFe_Spooler_OnLineTimer() {
    rodeTimerSpooler(onLine_, &SupervisaoSpooler::TimerOnLine, &SupervisaoSpooler::DFe_Spooler_OnLineTimer);
}

void TfrmServer_Main::DFe_Spooler_ContingenciaTimer() {
    rodeTimerSpooler(contingencia_, &SupervisaoSpooler::TimerContingencia,
                     &SupervisaoSpooler::DFe_Spooler_ContingenciaTimer);
}

// A spooler timer is off while its pass runs; the pass may switch it off for good.
void TfrmServer_Main::rodeTimerSpooler(QTimer* timer, bool SupervisaoSpooler::*ligado,
                                       void (SupervisaoSpooler::*passe)()) {
    if (ParadaSolicitada()) return;
    timer->stop();
    SupervisaoSpooler& s = logica_->spooler();
    s.*ligado = true;
    (s.*passe)();
    if (s.*ligado && !ParadaSolicitada() && !encerrado_) timer->start();
}

void TfrmServer_Main::termine() {
    encerrado_ = true;
    for (QTimer* t : {startUp_, ciclico_, onLine_, contingencia_}) t->stop();
    done(mrOk);
}

void TfrmServer_Main::escape() { logica_->FormKeyPress(QChar(27)); }

void TfrmServer_Main::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) logica_->FormKeyPress(QChar(27));
    const bool listaComFoco = listas_[0]->hasFocus();
    if (logica_->FormKeyDown(evento->key(), evento->modifiers(), listaComFoco)) {
        evento->accept();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}

bool TfrmServer_Main::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonDblClick && (objeto == serieDFe_ || objeto == refazerXML_)) {
        // The next-number change on the series, the XML repairs on the mark beside it.
        if (objeto == serieDFe_) {
            logica_->proximoNumero().SerieRotulo = QString::number(estadoServidor().SerieNFCe);
            TfrmAlteracaoProximoNumero::Exiba(logica_->proximoNumero());
        } else {
            TfrmReparoXMLDFe::Exiba(logica_->reparoXML());
        }
        sincronize();
        return true;
    }
    if (evento->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        if (objeto == topo_ || objeto == titulo_ || objeto == empresa_ || objeto == fundo_) {
            if (QWindow* janela = windowHandle()) janela->startSystemMove();
            return true;
        }
        if (objeto == minimizar_) {
            logica_->Minimize();
            return true;
        }
        if (objeto == fechar_) {
            logica_->btnCloseClick();
            return true;
        }
        if (objeto == tituloFlags_) {
            logica_->Label60Click();
            return true;
        }
        if (objeto == fecharXML_) {
            logica_->spooler().FecheXML();
            return true;
        }
        if (objeto == internet_) {
            logica_->L_ConexaoInternetClick();
            return true;
        }
        if (objeto == posEndereco_) {
            const QString endereco = PainelPOSEstacao().estado().endereco;
            CopieParaClipboard(endereco);
            MostreInformacao(QStringLiteral("Endereço \"") + endereco + QStringLiteral("\" copiado para a área de trabalho!"));
            return true;
        }
        if (objeto == satTitulo_) {
            logica_->spooler().Label16Click();
            return true;
        }
        if (objeto == satOcultar_) {
            logica_->spooler().pnSAT_btnHideClick();
            return true;
        }
        if (objeto == satDiagnostico_) {
            logica_->Label41Click();
            sincronize();
            return true;
        }
        if (objeto == fecharAviso_) {
            logica_->pnOperandoEmContingencia_btnCloseClick();
            sincronize();
            return true;
        }
        if (objeto == sc001_) {
            logica_->pn_SC001_lb_nomeClick();
            return true;
        }
        if (objeto == sc002_) {
            logica_->pn_SC002_lb_nomeClick();
            return true;
        }
    }
    if (evento->type() == QEvent::Leave && objeto == btnStatusSAT_) logica_->spooler().btnStatusSATMouseLeave();
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        for (int i = 0; i < 3; ++i)
            if (objeto == listas_[i] && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
                emit listas_[i]->cellDoubleClicked(listas_[i]->currentRow(), listas_[i]->currentColumn());
                return true;
            }
    }
    if (evento->type() == QEvent::KeyPress && objeto == flags_ &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        logica_->flags().selecione(std::max(0, flags_->currentRow()));
        if (!logica_->flags().ExcluaFlagSelecionado()) flags_->setFocus();
        sincronize();
        return true;
    }
    return FormularioModal::eventFilter(objeto, evento);
}
