#include "sales/avisos_paf.h"

#include "common/estado.h"
#include "common/operador.h"
#include "common/parada.h"
#include "common/valores.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

bool f4ComModificador(int tecla, Qt::KeyboardModifiers m) {
    return tecla == Qt::Key_F4 && (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

QLabel* rotuloAviso(const QString& texto, QWidget* pai, int pontos, bool negrito, const char* cor) {
    auto* r = new QLabel(texto, pai);
    QFont f = r->font();
    f.setPointSize(pontos);
    f.setBold(negrito);
    r->setFont(f);
    r->setWordWrap(true);
    r->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(cor)));
    return r;
}

void prepareJanelaAviso(QDialog& d) {
    // Kept on top and without a frame: set before the first show, as a shown window hides on it.
    d.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    d.setModal(true);
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    d.setStyleSheet(QStringLiteral("QDialog { background: #800000; }"));
    d.setMinimumSize(600, 400);
    d.resize(780, 560);
}

}  // namespace

// --- Without pump connection ----------------------------------------------------------------

void AlertaSistemaSemAutomacao::StartUpTimer() {
    liberado_ = true;
    lEnter_ = QStringLiteral("Tecle ENTER para prosseguir");
}

bool AlertaSistemaSemAutomacao::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    if (f4ComModificador(tecla, modificadores)) return false;
    return liberado_ && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter);
}

QString AlertaSistemaSemAutomacao::Titulo() {
    return QStringLiteral("PAF-ECF EM CONTINGÊNCIA POR FALTA DE CONEXÃO COM AS BOMBAS");
}

QStringList AlertaSistemaSemAutomacao::Textos() {
    return {
        QStringLiteral("De acordo com o ATO COTEPE 06/08 o PAF-ECF deve funcionar, em estabelecimentos varejistas de "
                       "combustíveis, INTERLIGADO as bombas abastecedoras. "),
        QStringLiteral("Na falta desta interligação, o registro das vendas no ECF estará disponível apenas para produtos e "
                       "serviços, EXCETO combustíveis. "),
        QStringLiteral("Em caso de problemas com a bomba ou concentrador de bombas, deve-se comunicar a Repartição "
                       "Fazendária o momento da paralização, motivo da parada e o momento de retorno das funções."),
        QStringLiteral("O sistema não conseguiu conectar-se ao módulo de automação das bombas. "),
        QStringLiteral("VENDAS DE COMBUSTÍVEIS DEVEM SER REGISTRADAS EM NOTA FISCAL MODELO 2 (SÉRIE D)."),
        QStringLiteral("ATENÇÃO"),
        QStringLiteral("Todas as vendas de combustíveis devem ser registradas manualmente através de nota fiscal modelo 2 "
                       "(série D) até que o problema seja solucionado. "),
        QStringLiteral("LEMBRE-SE:"),
        QStringLiteral("Sempre que houver manutenção das bombas ou da placa de automação com parada do sistema, é "
                       "importante a emissão de laudos ou relatórios técnicos que comprovem este serviço."),
    };
}

TfrmPAF_AlertaSistemaSemAutomacao::TfrmPAF_AlertaSistemaSemAutomacao(QWidget* pai) : QDialog(pai) {
    setObjectName(QString::fromLatin1(NomeForma));
    prepareJanelaAviso(*this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(24, 16, 24, 16);
    l->addWidget(rotuloAviso(AlertaSistemaSemAutomacao::Titulo(), this, 14, true, "yellow"));
    const QStringList textos = AlertaSistemaSemAutomacao::Textos();
    for (int i = 0; i < textos.size(); ++i) {
        const bool destaque = i == 4 || i == 5 || i == 7;
        l->addWidget(rotuloAviso(textos[i], this, destaque ? 11 : 10, destaque, destaque ? "yellow" : "white"));
    }
    l->addStretch(1);
    lEnter_ = rotuloAviso(logica_.lEnter(), this, 11, true, "white");
    lEnter_->setAlignment(Qt::AlignCenter);
    l->addWidget(lEnter_);
    startUp_ = new QTimer(this);
    startUp_->setSingleShot(true);
    startUp_->setInterval(AlertaSistemaSemAutomacao::Espera);
    connect(startUp_, &QTimer::timeout, this, [this] {
        logica_.StartUpTimer();
        lEnter_->setText(logica_.lEnter());
    });
}

void TfrmPAF_AlertaSistemaSemAutomacao::Execute() {
    TfrmPAF_AlertaSistemaSemAutomacao aviso;
    operador().exibaModal(aviso, QString::fromLatin1(NomeForma));
}

void TfrmPAF_AlertaSistemaSemAutomacao::showEvent(QShowEvent* evento) {
    startUp_->start(logica_.intervaloStartUp(frmMain().ModoDebug));
    QDialog::showEvent(evento);
}

void TfrmPAF_AlertaSistemaSemAutomacao::keyPressEvent(QKeyEvent* evento) {
    if (logica_.FormKeyDown(evento->key(), evento->modifiers())) done(1);
    evento->accept();
}

void TfrmPAF_AlertaSistemaSemAutomacao::closeEvent(QCloseEvent* evento) {
    // Only Enter after the wait closes it; a stop of the program ends it too.
    if (ParadaSolicitada()) {
        QDialog::closeEvent(evento);
        return;
    }
    evento->ignore();
}

// --- Tank stock ------------------------------------------------------------------------------

namespace {

const char* const TextoProximoFim =
    "O estoque de combustíveis do tanque #TQ está próximo ao fim (restam \n"
    "#VOLUME L). Vendas com estoque zero ou negativo NÃO serão \n"
    "permitidas! Avise ao gerente para dar entrada nas notas de combustíveis \n"
    "que por ventura estejam pendentes, regularizando o estoque.";

const char* const TextoSemEstoque =
    "Estoque insuficiente no tanque #TQ! Registro de venda NÃO permitido! \n"
    "\n"
    "Avise ao gerente para dar entrada nas notas de combustíveis que por \n"
    "ventura estejam pendentes, regularizando o estoque.";

}  // namespace

AvisoEstoqueTanque AvisoEstoqueTanque::ProximoFim(int32_t tanque, Valor volume) {
    AvisoEstoqueTanque a;
    a.pagina_ = 0;
    a.titulo_ = QStringLiteral("  Estoque de combustíveis do tanque próximo ao fim!");
    // Whole litres: the volume is cut, never rounded up.
    const Valor litros = Valor::deInteiro(volume.parteInteira());
    a.texto_ = QString::fromUtf8(TextoProximoFim)
                   .replace(QLatin1String("#TQ"), QString::number(tanque))
                   .replace(QLatin1String("#VOLUME"), ValorToTextoMilhar(0, litros));
    return a;
}

AvisoEstoqueTanque AvisoEstoqueTanque::Insuficiente(int32_t tanque) {
    AvisoEstoqueTanque a;
    a.pagina_ = 1;
    a.titulo_ = QStringLiteral("  Estoque insuficiente no tanque!");
    a.texto_ = QString::fromUtf8(TextoSemEstoque).replace(QLatin1String("#TQ"), QString::number(tanque));
    return a;
}

QString AvisoEstoqueTanque::TextoLegal() {
    return QStringLiteral(
        "ATO COTEPE/ICMS 9, de 13 de março de 2013 - Requisito XXXIX: o PAF-ECF não deve permitir a venda nem a "
        "emissão de cupom fiscal de combustível quando o estoque do tanque estiver zerado, negativo ou acima da "
        "capacidade do tanque. Requisito XLIII: após uma variação negativa de estoque o PAF-ECF emite "
        "automaticamente o relatório \"PERDA DE COMBUSTÍVEIS\".");
}

void AvisoEstoqueTanque::sorteie(int d) {
    d = qBound(0, d, 9);
    tecla_ = Qt::Key_F2 + d;
    btnOk_ = "Tecle F" + QString::number(d + 2) + " para prosseguir...";
}

bool AvisoEstoqueTanque::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) const {
    if (f4ComModificador(tecla, modificadores)) return false;
    return tecla_ != 0 && tecla == tecla_ && !(modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

TfrmPAF_SemEstoqueCombustiveis::TfrmPAF_SemEstoqueCombustiveis(const AvisoEstoqueTanque& aviso, QWidget* pai)
    : QDialog(pai), logica_(aviso) {
    setObjectName(QString::fromLatin1(NomeForma));
    prepareJanelaAviso(*this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(24, 16, 24, 16);
    auto* pnTitulo = rotuloAviso(aviso.titulo(), this, 14, true, "yellow");
    pnTitulo->setObjectName(QStringLiteral("pnTitulo"));
    l->addWidget(pnTitulo);
    l->addWidget(rotuloAviso(QStringLiteral("ATENÇÃO"), this, 12, true, "yellow"));
    auto* memo = rotuloAviso(aviso.texto(), this, 11, true, "white");
    memo->setObjectName(aviso.pagina() == 0 ? QStringLiteral("MSG_Alerta") : QStringLiteral("MSG_SemEstoque"));
    l->addWidget(memo);
    l->addWidget(rotuloAviso(QStringLiteral("*** Este bloqueio é uma exigência da legislação do PAF-ECF de seu estado."),
                             this, 10, false, "silver"));
    l->addWidget(rotuloAviso(AvisoEstoqueTanque::TextoLegal(), this, 9, false, "silver"));
    l->addStretch(1);
    btnOk_ = rotuloAviso(QString(), this, 12, true, "white");
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnOk_->setAlignment(Qt::AlignCenter);
    l->addWidget(btnOk_);
}

void TfrmPAF_SemEstoqueCombustiveis::exiba(const AvisoEstoqueTanque& aviso) {
    TfrmPAF_SemEstoqueCombustiveis forma(aviso);
    // Drawn when the form is made, so that a script sees the key the screen shows.
    static int ultimo = -1;
    int d = int(QRandomGenerator::global()->bounded(10));
    if (d == ultimo) d = (d + 1 + int(QRandomGenerator::global()->bounded(9))) % 10;
    ultimo = d;
    forma.logica_.sorteie(d);
    forma.btnOk_->setText(forma.logica_.btnOk());
    EstadoMain& e = frmMain();
    e.TecladoBloqueado = false;
    operador().exibaModal(forma, QString::fromLatin1(NomeForma));
}

void TfrmPAF_SemEstoqueCombustiveis::AviseEstoqueProximoFim(int32_t tanque, Valor volume) {
    exiba(AvisoEstoqueTanque::ProximoFim(tanque, volume));
}

void TfrmPAF_SemEstoqueCombustiveis::AviseEstoqueInsuficiente(int32_t tanque) {
    exiba(AvisoEstoqueTanque::Insuficiente(tanque));
}

void TfrmPAF_SemEstoqueCombustiveis::showEvent(QShowEvent* evento) { QDialog::showEvent(evento); }

void TfrmPAF_SemEstoqueCombustiveis::keyPressEvent(QKeyEvent* evento) {
    if (logica_.FormKeyDown(evento->key(), evento->modifiers())) done(1);
    evento->accept();
}

void TfrmPAF_SemEstoqueCombustiveis::closeEvent(QCloseEvent* evento) {
    if (ParadaSolicitada()) {
        QDialog::closeEvent(evento);
        return;
    }
    evento->ignore();
}

// --- Série D registration -------------------------------------------------------------------

QStringList AvisoSerieD::Textos() {
    return {
        QStringLiteral("SISTEMA EM MODO CONTINGÊNCIA"),
        QStringLiteral("REGISTRO DAS NOTAS FISCAIS MODELO 2 SÉRIE D"),
        QStringLiteral("O sistema está sendo executado em modo contingência por falta de comunicação ou problema no ECF."),
        QStringLiteral("De acordo com a legislação, quando o uso do ECF é impossibilitado por qualquer problema técnico, "
                       "assume-se o modo de contingência onde todas as vendas devem ser registradas utilizando-se o bloco "
                       "de nota fiscal modelo 2 série D."),
        QStringLiteral("Utilize esta tela para lançar as notas fiscais modelo 2 série D emitidas durante seu turno. O "
                       "lançamento deve refletir exatamente o que foi escrito manualmente no documento (nome do cliente, "
                       "cpf/cnpj, ítens, valores, etc)."),
        QStringLiteral("Em caso de dúvidas, entre em contato com o seu gerente."),
    };
}

void AvisoSerieD::sorteie(int d) {
    rodape_ = "Tecle \" " + QString::number(qBound(0, d, 9)) + " \" para continuar";
}

bool AvisoSerieD::FormKeyPress(QChar tecla) const {
    return !tecla.isNull() && rodape_.contains("\" " + QString(tecla) + " \"");
}

TfrmInfo_SistemaEmModoSerieD::TfrmInfo_SistemaEmModoSerieD(QWidget* pai) : QDialog(pai) {
    setObjectName(QString::fromLatin1(NomeForma));
    prepareJanelaAviso(*this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(24, 16, 24, 16);
    const QStringList textos = AvisoSerieD::Textos();
    for (int i = 0; i < textos.size(); ++i)
        l->addWidget(rotuloAviso(textos[i], this, i < 2 ? 14 : 11, i < 2, i < 2 ? "yellow" : "white"));
    l->addStretch(1);
    rodape_ = rotuloAviso(QString(), this, 12, true, "white");
    rodape_->setAlignment(Qt::AlignCenter);
    l->addWidget(rodape_);
}

void TfrmInfo_SistemaEmModoSerieD::ExibaAviso() {
    TfrmInfo_SistemaEmModoSerieD aviso;
    aviso.logica_.sorteie(int(QRandomGenerator::global()->bounded(10)));
    aviso.rodape_->setText(aviso.logica_.rodape());
    operador().exibaModal(aviso, QString::fromLatin1(NomeForma));
}

void TfrmInfo_SistemaEmModoSerieD::keyPressEvent(QKeyEvent* evento) {
    evento->accept();
    if (AvisoSerieD::FormKeyDown(evento->key())) return;
    for (QChar c : evento->text())
        if (logica_.FormKeyPress(c)) {
            done(1);
            return;
        }
}

void TfrmInfo_SistemaEmModoSerieD::closeEvent(QCloseEvent* evento) {
    if (ParadaSolicitada()) {
        QDialog::closeEvent(evento);
        return;
    }
    evento->ignore();
}
