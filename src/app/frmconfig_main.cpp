#include "app/frmconfig_main.h"

#include "app/frmmain.h"
#include "closing/forms/frmreexportacao_pemu_main.h"
#include "common/config_ini.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "pumps/forms/frmautomacao_cfg_canaisalistar.h"
#include "pumps/forms/frmqevo_config.h"
#include "pumps/forms/frmqevo_horariofuncionamentobicos.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const int NumeroCanaisAutomacao = 48;

}  // namespace

void TfrmConfig_Main::Exiba(TfrmMain& principal) {
    TfrmConfig_Main forma(&principal);
    if (operador().exibaModal(forma, QLatin1String(NomeForma)) == QDialog::Accepted)
        principal.RecarregueConfiguracoes();
}

TfrmConfig_Main::TfrmConfig_Main(QWidget* pai) : QDialog(pai) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Configurações do sistema"));
    QStringList config;
    CarregueConfigINI(config);
    edicao_.carregue(config);

    paginas_ = new QTabWidget(this);
    QHash<QString, QFormLayout*> formularios;
    const std::vector<ItemConfiguracao>& itens = ItensConfiguracao();
    for (size_t i = 0; i < itens.size(); ++i) {
        const ItemConfiguracao& item = itens[i];
        const QString pagina = QString::fromUtf8(item.pagina);
        QFormLayout*& formulario = formularios[pagina];
        if (!formulario) {
            auto* folha = new QWidget(paginas_);
            formulario = new QFormLayout(folha);
            paginas_->addTab(folha, pagina);
        }
        QWidget* folha = formulario->parentWidget();
        const QString legenda = QString::fromUtf8(item.legenda);
        if (item.tipo == TipoConfiguracao::Chave) {
            auto* caixa = new QCheckBox(legenda, folha);
            caixa->setChecked(edicao_.valor(int(i)) == QLatin1String("S"));
            formulario->addRow(caixa);
            campos_.push_back(caixa);
            continue;
        }
        const QString valor = edicao_.valor(int(i));
        auto* edit = new QLineEdit(folha);
        // Never shorter than the value the file holds: a value shown cut would be saved cut.
        const int maximo = item.tipo == TipoConfiguracao::Inteiro ? 6 : item.maximo;
        edit->setMaxLength(std::max(maximo, int(valor.size())));
        edit->setText(valor);
        if (item.tipo == TipoConfiguracao::Senha || item.tipo == TipoConfiguracao::SenhaEmbaralhada) {
            edit->setEchoMode(QLineEdit::Password);
            edit->setPlaceholderText(QStringLiteral("(não alterada)"));
        }
        formulario->addRow(legenda, edit);
        campos_.push_back(edit);
    }

    // The pump-reading module's own screens, from its page.
    if (QFormLayout* bombas = formularios.value(QStringLiteral("Leitura das bombas"))) {
        QWidget* folha = bombas->parentWidget();
        auto* linha = new QHBoxLayout;
        auto* configurar = new QPushButton(QStringLiteral("&Configurar módulo de leitura de bombas"), folha);
        auto* horarios = new QPushButton(QStringLiteral("&Definir horários"), folha);
        auto* canais = new QPushButton(QStringLiteral("D&efinir canais a exibir"), folha);
        for (QPushButton* b : {configurar, horarios, canais}) linha->addWidget(b);
        bombas->addRow(linha);
        connect(configurar, &QPushButton::clicked, this, [] { TfrmQEVO_Config::Execute(); });
        connect(horarios, &QPushButton::clicked, this, [] { TfrmQEVO_HorarioFuncionamentoBicos::Execute(); });
        const int mascara = IndiceConfiguracao("Modulo Leitura das Bombas - Configuracoes", "QEVO_CanaisExibir");
        connect(canais, &QPushButton::clicked, this, [this, mascara] {
            auto* campo = qobject_cast<QLineEdit*>(campos_[size_t(mascara)]);
            QString m = campo->text();
            if (TfrmAutomacao_CFG_CanaisaListar::Execute(NumeroCanaisAutomacao, m)) campo->setText(m);
        });
    }

    gravar_ = new QPushButton(QStringLiteral("&Gravar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    gravar_->setDefault(true);
    connect(gravar_, &QPushButton::clicked, this, [this] {
        if (Gravar()) accept();
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* regerar = new QPushButton(QStringLiteral("Clique aqui para regerar caixas finalizados"), this);
    connect(regerar, &QPushButton::clicked, this, [this] { TfrmReExportacao_PEMU_Main::Execute(this); });
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(regerar);
    botoes->addStretch(1);
    botoes->addWidget(gravar_);
    botoes->addWidget(cancelar);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(paginas_, 1);
    tudo->addLayout(botoes);
}

bool TfrmConfig_Main::Gravar() {
    for (size_t i = 0; i < campos_.size(); ++i) {
        QString valor;
        if (auto* caixa = qobject_cast<QCheckBox*>(campos_[i])) valor = caixa->isChecked() ? "S" : "N";
        else valor = static_cast<QLineEdit*>(campos_[i])->text();
        QString erro;
        if (edicao_.altere(int(i), valor, erro)) continue;
        MostreMensagem(erro);
        paginas_->setCurrentWidget(campos_[i]->parentWidget());
        campos_[i]->setFocus();
        return false;
    }
    return GraveConfiguracoes(edicao_);
}
