#include "pumps/apresentacao_ajuda.h"

bool ApresentacaoAjuda::Carregue(const QString& topico) {
    paginas_.clear();
    pagina_ = 0;
    fechada_ = false;
    if (topico.toUpper() != QStringLiteral("AFERICAO")) return false;
    paginas_ << Pagina{{QStringLiteral("NOVO PROCESSO DE LANÇAMENTOS DAS AFERIÇÕES"),
                        QStringLiteral("O PROCESSO DE LANÇAMENTO DAS AFERIÇÕES MUDOU PARA MELHOR ATENDÊ-LO."),
                        QStringLiteral("AGORA É POSSÍVEL REGISTRAR VÁRIAS AFERIÇÕES AO MESMO TEMPO, DIMINUINDO O TEMPO DE "
                                       "OCUPAÇÃO COM ESTA TAREFA."),
                        QStringLiteral("ESTA APRESENTAÇÃO MOSTRARÁ COMO REALIZAR O LANÇAMENTO. TECLE ENTER PARA PROSSEGUIR "
                                       "OU ESC PARA FINALIZAR A APRESENTAÇÃO.")},
                       {}};
    // The two pictures of the sales screen's fuelings list: marking the fuelings, then Ctrl+A.
    paginas_ << Pagina{{}, QStringLiteral("1. Na tela de vendas, abra a lista de abastecimentos e marque com a BARRA DE "
                                          "ESPAÇO os abastecimentos que foram aferições.")};
    paginas_ << Pagina{{}, QStringLiteral("2. Tecle CTRL+A: informe a finalidade e a variação de cada abastecimento e "
                                          "tecle F4 para registrar as aferições.")};
    return true;
}

void ApresentacaoAjuda::Avance() {
    if (paginas_.isEmpty()) return;
    pagina_ = (pagina_ + 1) % int(paginas_.size());
}
