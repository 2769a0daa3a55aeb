#include "data/records/tela_conversao.h"

#include "common/desktop.h"
#include "common/estado.h"
#include "data/records/versoes_arquivos.h"

void TelaConversao::mudou() const {
    if (aoMudar) aoMudar();
}

void TelaConversao::abra(int pagina) {
    pagina_ = pagina;
    versaoAtual_ = (QString::fromUtf8("Versão em execução: ") + frmMain().VersaoSistema).left(28);
    mudou();
}

bool TelaConversao::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    if (tecla == Qt::Key_F4 && (modificadores & Qt::AltModifier)) return true;
    if (tecla == Qt::Key_F4) {
        btnGoClick();
        return true;
    }
    if (tecla == Qt::Key_Escape && pagina_ == Aviso && !convertendo_) {
        btnQuitClick();
        return true;
    }
    teclaPressionada_ = true;
    return false;
}

void TelaConversao::btnGoClick() {
    if (convertendo_ || encerrada_) return;
    ConverterArquivos();
}

void TelaConversao::btnQuitClick() {
    encerrada_ = true;
    mudou();
}

void TelaConversao::MostrarProcessoAtual(const QString& texto) {
    atual_ = texto;
    mudou();
}

bool TelaConversao::ConverterArquivos() {
    convertendo_ = true;
    pagina_ = Atualizando;
    barra_ = barraTotal_ = 0;
    mudou();
    const bool ok = ConvertaArquivos({[this](const QString& texto) { MostrarProcessoAtual(texto); },
                                      [this](int posicao) {
                                          barra_ = posicao;
                                          mudou();
                                      }});
    if (ok) {
        barraTotal_ = 100;
        MostrarProcessoAtual(QStringLiteral("Finalizando, aguarde..."));
        AguardeMilissegundos(2000);
        pagina_ = Fim;
        teclaPressionada_ = false;
        for (int segundos = 10; segundos >= 1 && !teclaPressionada_; --segundos) {
            contador_ = segundos == 1
                            ? QString::fromUtf8("O sistema será finalizado em 1 segundo para que as alterações tenham efeito.")
                            : QString::fromUtf8("O sistema será finalizado em %1 segundos para que as alterações tenham efeito.")
                                  .arg(segundos);
            mudou();
            AguardeMilissegundos(1000);
        }
    }
    convertendo_ = false;
    encerrada_ = true;
    mudou();
    return ok;
}
